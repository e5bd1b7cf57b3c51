#pragma once

#include <span>
#include <string_view>

namespace sorvia::config {

// The command keys the window "main" may call, sorted; every key carries the same grant.
std::span<const std::string_view> grantedCommands();

// The one window-name pattern of the grant set: an exact label, no wildcard.
inline constexpr std::string_view kGrantedWindow = "main";

// Checks a command key against the grant set for a call from window `windowLabel`; `fromAppOrigin` tells
// whether the calling page is the application's own page. Nothing is denied explicitly.
bool isGranted(std::string_view command, std::string_view windowLabel, bool fromAppOrigin);

}  // namespace sorvia::config

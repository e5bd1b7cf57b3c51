#pragma once

#include <string>
#include <string_view>

namespace sorvia::bridge {

// Name of the web view's message channel that carries the calls.
inline constexpr std::string_view kChannelName = "shell";

// The script injected at document start into the page's top frame: defines __SHELL_INTERNALS__ with the
// invoke key of this run baked in.
std::string bridgeScript(std::string_view invokeKey, std::string_view appOrigin);
// The dialog service's page script: alert() becomes a non-blocking native message.
std::string alertOverrideScript();

}  // namespace sorvia::bridge

#pragma once

#include <string_view>

// The page scripts of shell/src/bridge/page, embedded by the build (sorvia_assetgen --text).
namespace sorvia::bridge::page {

extern const std::string_view kShellInternals;  // shell_internals.js
extern const std::string_view kAlertOverride;   // alert_override.js

}  // namespace sorvia::bridge::page

#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "asset_table.h"

namespace sorvia::assets {

inline constexpr std::string_view kScriptNoncePlaceholder = "__SHELL_SCRIPT_NONCE__";
inline constexpr std::string_view kStyleNoncePlaceholder = "__SHELL_STYLE_NONCE__";

// Completes the configured policy for one HTML answer: replaces every nonce placeholder in `html` by a fresh
// nonce and adds "'self'", the nonces and the hash sources to "script-src" and "style-src". Returns the
// rendered header value.
std::string completePolicy(std::string_view configured, std::string& html, std::span<const HashSource> hashes,
                           const std::function<std::uint64_t()>& nextNonce);

}  // namespace sorvia::assets

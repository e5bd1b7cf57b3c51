#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "call.h"

namespace sorvia::bridge {

// A call as the bridge script frames it: a JSON text {k: key, c: command, a: JSON text of the arguments or
// null, h: headers, b: Base64 of a raw body or null}. nullopt when the frame is not of that shape.
std::optional<Call> parseEnvelope(std::string_view text);
// {"ok":true,"v":...} | {"ok":true,"b64":"..."} | {"ok":false,"e":"..."}
std::string renderReply(const Reply& reply);

}  // namespace sorvia::bridge

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "call.h"

namespace sorvia::bridge {

// A call as the bridge script frames it on the message channel: a JSON text {k: key, c: command, a: JSON
// text of the arguments or null, h: headers, b: Base64 of a raw body or null}. nullopt when the frame is
// not of that shape; arguments that are not readable JSON mark the call instead, so that a caller with the
// right key still gets an answer.
std::optional<Call> parseEnvelope(std::string_view text);

// {"ok":true,"v":...} | {"ok":true,"b64":"..."} | {"ok":false,"e":"..."}. Never throws: a value that
// cannot be written as JSON (text that is not UTF-8) answers an error instead, and an error text is
// written with its malformed bytes replaced.
std::string renderReply(const Reply& reply);

}  // namespace sorvia::bridge

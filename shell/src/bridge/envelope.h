#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "call.h"

namespace sorvia::bridge {

// Calls whose body or result is file bytes travel through the bytes port instead of the message channel:
// the key, the command and the call's headers (as JSON) and arguments (as JSON) as texts, and a raw body as
// bytes handed over whole (by the platform, without copying them into a text).
struct PortCall {
  std::string key;
  std::string command;
  std::string headers;  // JSON object of texts
  std::string args;     // JSON of the arguments; unused when there is a body
  std::optional<Blob> body;
};

// The reply says what its body is: "bytes", "json" (a value), "error" (the JSON of the error value) or
// "dropped" (a wrong key: the bridge leaves the call unsettled). Texts are UTF-8.
struct PortReply {
  std::string kind;
  Blob body;
};

// Unreadable arguments or headers mark the call, so that the right key still gets an answer.
Call parsePortCall(PortCall call);
// Never throws, like renderReply; bytes are moved, not copied.
PortReply renderPortReply(Reply reply);
PortReply droppedPortReply();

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

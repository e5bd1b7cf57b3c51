/*
 * Turns the bridge script's message frames and the bytes port's calls into Call values, and turns
 * replies back into frame text or a PortReply. JSON is parsed with exceptions off, and unreadable
 * arguments or headers mark the call instead of failing it. Rendering catches JSON's encoding
 * errors and answers them as error replies.
 */
#include "envelope.h"

#include <glib.h>

#include "arguments.h"

namespace sorvia::bridge {

namespace {

using nlohmann::json;

std::string renderError(const std::string& text) {
  // The replace handler writes malformed UTF-8 in the text as replacement characters instead of
  // throwing.
  return json{{"ok", false}, {"e", text}}.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

std::optional<Call> parseEnvelope(std::string_view text) {
  const auto j = json::parse(text, nullptr, false);
  const auto key = argument<std::string>(j, "k");
  const auto command = argument<std::string>(j, "c");
  if (!key || !command) return std::nullopt;
  Call call;
  call.key = *key;
  call.command = *command;
  if (const auto args = argument<std::string>(j, "a")) {
    // The arguments are a JSON text nested inside the frame, so they are parsed a second time.
    call.args = json::parse(*args, nullptr, false);
    if (call.args.is_discarded()) {
      call.args = nullptr;
      call.unreadableArgs = true;
    }
  }
  if (const auto headers = argument<json>(j, "h"); headers && headers->is_object()) {
    for (const auto& [name, value] : headers->items()) {
      // Only text values are kept; a header given as a number or an object is skipped.
      if (value.is_string()) call.headers[name] = value.get<std::string>();
    }
  }
  if (const auto b64 = argument<std::string>(j, "b")) {
    gsize len = 0;
    guchar* raw = g_base64_decode(b64->c_str(), &len);
    call.raw = Bytes(raw, raw + len);
    g_free(raw);
  }
  return call;
}

Call parsePortCall(PortCall port) {
  Call call;
  call.key = std::move(port.key);
  call.command = std::move(port.command);
  const auto headers = json::parse(port.headers, nullptr, false);
  // Headers that are not a JSON object, including an empty or unparsable text, mark the call, yet
  // the body or arguments are still read.
  if (!headers.is_object()) call.unreadableArgs = true;
  if (headers.is_object()) {
    for (const auto& [name, value] : headers.items()) {
      if (value.is_string()) call.headers[name] = value.get<std::string>();
    }
  }
  // With a body, the args text is not parsed; without one, args must be readable JSON, so an empty
  // text marks the call unreadable.
  if (port.body) {
    call.raw = std::move(port.body);
  } else {
    call.args = json::parse(port.args, nullptr, false);
    if (call.args.is_discarded()) {
      call.args = nullptr;
      call.unreadableArgs = true;
    }
  }
  return call;
}

namespace {

PortReply textReply(std::string kind, const std::string& text) {
  return PortReply{std::move(kind), Bytes(text.begin(), text.end())};
}

std::string errorJson(const std::string& text) {
  // The error body is the JSON text of the message: bad becomes "bad", quotes included.
  return json(text).dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

PortReply renderPortReply(Reply reply) {
  if (!reply.ok) return textReply("error", errorJson(reply.error));
  if (reply.bytes) return PortReply{"bytes", std::move(*reply.bytes)};
  try {
    // dump with the default handler throws on text that is not UTF-8, and the catch turns that
    // into an error reply.
    return textReply("json", reply.value.dump());
  } catch (const json::exception& e) {
    return textReply("error", errorJson(std::string("the reply could not be encoded: ") + e.what()));
  }
}

PortReply droppedPortReply() { return PortReply{"dropped", {}}; }

std::string renderReply(const Reply& reply) {
  if (!reply.ok) return renderError(reply.error);
  if (reply.bytes) {
    // Frame replies carry bytes as Base64, so the bytes are first copied into memory and then grow
    // by a third: 3 bytes become 4 characters.
    const Bytes bytes = reply.bytes->bytes();
    gchar* b64 = g_base64_encode(bytes.data(), bytes.size());
    std::string out = std::string(R"({"ok":true,"b64":")") + b64 + "\"}";
    g_free(b64);
    return out;
  }
  try {
    return json{{"ok", true}, {"v", reply.value}}.dump();
  } catch (const json::exception& e) {
    return renderError(std::string("the reply could not be encoded: ") + e.what());
  }
}

}  // namespace sorvia::bridge

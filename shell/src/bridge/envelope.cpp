#include "envelope.h"

#include <glib.h>

namespace sorvia::bridge {

std::optional<Call> parseEnvelope(std::string_view text) {
  const auto j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object() || !j.contains("k") || !j["k"].is_string() || !j.contains("c") || !j["c"].is_string()) {
    return std::nullopt;
  }
  Call call;
  call.key = j["k"].get<std::string>();
  call.command = j["c"].get<std::string>();
  if (j.contains("a") && j["a"].is_string()) {
    call.args = nlohmann::json::parse(j["a"].get<std::string>(), nullptr, false);
    if (call.args.is_discarded()) return std::nullopt;
  }
  if (j.contains("h") && j["h"].is_object()) {
    for (const auto& [name, value] : j["h"].items()) {
      if (value.is_string()) call.headers[name] = value.get<std::string>();
    }
  }
  if (j.contains("b") && j["b"].is_string()) {
    const auto& b64 = j["b"].get_ref<const std::string&>();
    gsize len = 0;
    guchar* raw = g_base64_decode(b64.c_str(), &len);
    call.raw = Bytes(raw, raw + len);
    g_free(raw);
  }
  return call;
}

std::string renderReply(const Reply& reply) {
  if (!reply.ok) return nlohmann::json{{"ok", false}, {"e", reply.error}}.dump();
  if (reply.bytes) {
    gchar* b64 = g_base64_encode(reply.bytes->data(), reply.bytes->size());
    std::string out = std::string(R"({"ok":true,"b64":")") + b64 + "\"}";
    g_free(b64);
    return out;
  }
  return nlohmann::json{{"ok", true}, {"v", reply.value}}.dump(-1, ' ', false,
                                                               nlohmann::json::error_handler_t::replace);
}

}  // namespace sorvia::bridge

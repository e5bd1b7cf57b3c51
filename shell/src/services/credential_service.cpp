#include "credential_service.h"

namespace sorvia {

using bridge::Reply;

namespace {

std::optional<std::string> textField(const nlohmann::json& args, const char* key) {
  if (!args.is_object() || !args.contains(key) || !args[key].is_string()) return std::nullopt;
  return args[key].get<std::string>();
}

}  // namespace

bool CredentialService::handle(std::string_view command, const bridge::Call& call,
                               const bridge::Respond& respond) {
  if (command != "set" && command != "get" && command != "delete") return false;
  const auto name = textField(call.args, "name");
  if (!name || name->empty()) {
    respond(Reply::fail("invalid credential arguments: a non-empty name is required"));
    return true;
  }
  if (command == "set") {
    const auto secret = textField(call.args, "secret");
    if (!secret) {
      respond(Reply::fail("invalid credential arguments: secret must be a text"));
      return true;
    }
    serial_([this, n = *name, s = *secret, respond] {
      const auto err = store_.store(n, s);
      respond(err ? Reply::fail(err->message) : Reply::json(nullptr));
    });
  } else if (command == "get") {
    serial_([this, n = *name, respond] {
      auto result = store_.lookup(n);
      if (auto* err = std::get_if<SecretError>(&result)) return respond(Reply::fail(err->message));
      const auto& secret = std::get<std::optional<std::string>>(result);
      respond(Reply::json(secret ? nlohmann::json(*secret) : nlohmann::json(nullptr)));
    });
  } else {
    serial_([this, n = *name, respond] {
      const auto err = store_.clear(n);
      respond(err ? Reply::fail(err->message) : Reply::json(nullptr));
    });
  }
  return true;
}

}  // namespace sorvia

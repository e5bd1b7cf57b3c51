/*
 * Checks the page's credential commands and queues each on the serial executor, where the
 * SecretStore does the work and its error text becomes the reply's failure text. The name is
 * checked for all three commands, the secret only for set.
 */
#include "credential_service.h"

#include "bridge/arguments.h"
#include "bridge/settle.h"

namespace sorvia {

using bridge::Reply;

bool CredentialService::handle(std::string_view command, const bridge::Call& call,
                               const bridge::Respond& respond) {
  if (command != "set" && command != "get" && command != "delete") return false;
  const auto name = bridge::argument<std::string>(call.args, "name");
  if (!name || name->empty()) {
    respond(Reply::fail("invalid credential arguments: a non-empty name is required"));
    return true;
  }
  if (command == "set") {
    const auto secret = bridge::argument<std::string>(call.args, "secret");
    // An empty secret is a text and is stored; only a missing or non-text one is refused.
    if (!secret) {
      respond(Reply::fail("invalid credential arguments: secret must be a text"));
      return true;
    }
    bridge::answerOn(
        serial_, respond, call.command,
        [this, n = *name, s = *secret] {
          const auto err = store_.store(n, s);
          return err ? Reply::fail(err->message) : Reply::json(nullptr);
        },
        log_);
  } else if (command == "get") {
    bridge::answerOn(
        serial_, respond, call.command,
        [this, n = *name] {
          auto result = store_.lookup(n);
          // The error's message is passed on unchanged, since the page tells failures apart by
          // their exact text.
          if (auto* err = std::get_if<SecretError>(&result)) return Reply::fail(err->message);
          const auto& secret = std::get<std::optional<std::string>>(result);
          return Reply::json(secret ? nlohmann::json(*secret) : nlohmann::json(nullptr));
        },
        log_);
  } else {
    bridge::answerOn(
        serial_, respond, call.command,
        [this, n = *name] {
          const auto err = store_.clear(n);
          return err ? Reply::fail(err->message) : Reply::json(nullptr);
        },
        log_);
  }
  return true;
}

}  // namespace sorvia

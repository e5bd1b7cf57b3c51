#include "dispatcher.h"

#include "grants.h"

namespace sorvia::bridge {

bool keysMatch(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

void Dispatcher::dispatch(const Call& call, const Respond& respond) {
  if (!keysMatch(call.key, key_)) {
    // Never answered, so a page without the key learns nothing; the line names neither key.
    log_ << "sorvia: rejected a bridge call with an invalid invoke key" << std::endl;
    return;
  }
  const std::string& command = call.command;
  if (!config::isGranted(command, call.windowLabel, call.origin == origin_)) {
    respond(Reply::fail("Command " + command + " not allowed by ACL"));
    return;
  }
  const auto bar = command.find('|');
  Service* service = nullptr;
  if (command.rfind("plugin:", 0) == 0 && bar != std::string::npos) {
    service = services_.find(std::string_view(command).substr(7, bar - 7));
  }
  if (!service || !service->handle(std::string_view(command).substr(bar + 1), call, respond)) {
    respond(Reply::fail("Command " + command + " not found"));
  }
}

}  // namespace sorvia::bridge

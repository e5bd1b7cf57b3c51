/*
 * Checks each call in a fixed order and hands it to the service its command names; every outcome
 * except a wrong key answers through respond.
 */
#include "dispatcher.h"

#include "grants.h"
#include "settle.h"

namespace sorvia::bridge {

bool keysMatch(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  // ORs together the XOR of every byte pair, so all bytes are visited wherever the first
  // difference lies; only a length mismatch returns early.
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

Dispatched Dispatcher::dispatch(const Call& call, const Respond& respond) {
  if (!keysMatch(call.key, key_)) {
    // Never answered, so a page without the key learns nothing.
    log_ << kRejectedKeyLine << std::endl;
    return Dispatched::Dropped;
  }
  const std::string& command = call.command;
  if (!config::isGranted(command, call.windowLabel, call.origin == origin_)) {
    respond(Reply::fail("Command " + command + " not allowed by ACL"));
    return Dispatched::Handed;
  }
  if (call.unreadableArgs) {
    respond(Reply::fail("unexpected invoke body"));
    return Dispatched::Handed;
  }
  const auto bar = command.find('|');
  Service* service = nullptr;
  // "plugin:fs|read" names service "fs", the text between the 7-character prefix and the bar, and
  // command "read"; any other shape finds no service and answers "not found".
  if (command.rfind("plugin:", 0) == 0 && bar != std::string::npos) {
    service = services_.find(std::string_view(command).substr(7, bar - 7));
  }
  bool handled = false;
  try {
    // handle is called only when a service was found, so this substr never runs for a command that
    // lacks a bar.
    handled = service && service->handle(std::string_view(command).substr(bar + 1), call, respond);
  } catch (const std::exception& e) {
    // Runs inside a web-view callback: nothing may escape, and the call still gets its answer.
    log_ << "sorvia: " << command << " failed: " << e.what() << std::endl;
    respond(Reply::fail(failedCommandText(command, e.what())));
    return Dispatched::Handed;
  }
  if (!handled) respond(Reply::fail("Command " + command + " not found"));
  return Dispatched::Handed;
}

}  // namespace sorvia::bridge

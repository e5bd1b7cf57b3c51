/*
 * Answers the window and app queries from values fixed at construction; an unknown command returns
 * false so another service may take it.
 */
#include "builtin_services.h"

namespace sorvia {

bool WindowService::handle(std::string_view command, const bridge::Call&, const bridge::Respond& respond) {
  if (command != "title") return false;
  respond(bridge::Reply::json(title_));
  return true;
}

bool AppService::handle(std::string_view command, const bridge::Call&, const bridge::Respond& respond) {
  // The comma calls respond and then yields true, so each known query is answered at once.
  if (command == "name") return respond(bridge::Reply::json(name_)), true;
  if (command == "version") return respond(bridge::Reply::json(version_)), true;
  if (command == "identifier") return respond(bridge::Reply::json(identifier_)), true;
  return false;
}

}  // namespace sorvia

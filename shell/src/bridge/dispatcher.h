#pragma once

#include <ostream>
#include <string>

#include "call.h"
#include "service_list.h"

namespace sorvia::bridge {

// Runs the checks of every call in their order (invoke key, grants, a service for the command) and hands
// the call to its service.
class Dispatcher {
 public:
  Dispatcher(std::string invokeKey, std::string appOrigin, ServiceList& services, std::ostream& log)
      : key_(std::move(invokeKey)), origin_(std::move(appOrigin)), services_(services), log_(log) {}

  void dispatch(const Call& call, const Respond& respond);

 private:
  std::string key_;
  std::string origin_;
  ServiceList& services_;
  std::ostream& log_;
};

// Compares in time that does not depend on where the texts differ.
bool keysMatch(std::string_view a, std::string_view b);

}  // namespace sorvia::bridge

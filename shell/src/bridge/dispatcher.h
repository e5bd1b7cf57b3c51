#pragma once

#include <ostream>
#include <string>

#include "call.h"
#include "service_list.h"

namespace sorvia::bridge {

enum class Dispatched {
  Handed,   // answered, or handed to a service that will answer
  Dropped,  // a wrong invoke key: deliberately never answered
};

// Runs the checks of every call in their order (invoke key, grants, readable arguments, a service for the
// command) and hands the call to its service.
class Dispatcher {
 public:
  Dispatcher(std::string invokeKey, std::string appOrigin, ServiceList& services, std::ostream& log)
      : key_(std::move(invokeKey)), origin_(std::move(appOrigin)), services_(services), log_(log) {}

  Dispatched dispatch(const Call& call, const Respond& respond);
  std::ostream& log() { return log_; }

 private:
  std::string key_;
  std::string origin_;
  ServiceList& services_;
  std::ostream& log_;
};

// Compares in time that does not depend on where the texts differ.
bool keysMatch(std::string_view a, std::string_view b);

// The line written for a call that is dropped for its key; it names neither key.
inline constexpr std::string_view kRejectedKeyLine =
    "sorvia: rejected a bridge call with an invalid invoke key";

}  // namespace sorvia::bridge

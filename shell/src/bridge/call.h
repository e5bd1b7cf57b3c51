#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "blob.h"

namespace sorvia::bridge {

struct Call {
  std::string key;
  std::string command;
  nlohmann::json args;      // the JSON arguments (null when the body is raw)
  std::optional<Blob> raw;  // raw body bytes
  std::map<std::string, std::string> headers;
  std::string origin;  // origin of the page that made the call
  std::string windowLabel;
  bool unreadableArgs = false;  // the arguments arrived but are not JSON this side can read

  std::optional<std::string> header(const std::string& name) const {
    const auto it = headers.find(name);
    return it == headers.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
};

struct Reply {
  bool ok = true;
  nlohmann::json value;       // success with a JSON value
  std::optional<Blob> bytes;  // success with raw bytes
  std::string error;          // failure text

  static Reply json(nlohmann::json v) { return Reply{true, std::move(v), std::nullopt, {}}; }
  static Reply raw(Blob b) { return Reply{true, nullptr, std::move(b), {}}; }
  static Reply fail(std::string e) { return Reply{false, nullptr, std::nullopt, std::move(e)}; }
};

// Settles one call. It may be called from any thread; the platform layer brings it back to the main loop.
using Respond = std::function<void(Reply)>;
// Runs blocking work off the window thread.
using Executor = std::function<void(std::function<void()>)>;

class Service {
 public:
  virtual ~Service() = default;
  virtual std::string_view name() const = 0;
  // Starts the command and returns true, or returns false when this service has no such command.
  virtual bool handle(std::string_view command, const Call& call, const Respond& respond) = 0;
};

}  // namespace sorvia::bridge

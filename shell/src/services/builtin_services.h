#pragma once

#include <string>

#include "bridge/call.h"

namespace sorvia {

// The shell's own services as far as this program answers them: the window title and the product queries.
class WindowService : public bridge::Service {
 public:
  explicit WindowService(std::string title) : title_(std::move(title)) {}
  std::string_view name() const override { return "window"; }
  bool handle(std::string_view command, const bridge::Call& call, const bridge::Respond& respond) override;

 private:
  std::string title_;
};

class AppService : public bridge::Service {
 public:
  AppService(std::string name, std::string version, std::string identifier)
      : name_(std::move(name)), version_(std::move(version)), identifier_(std::move(identifier)) {}
  std::string_view name() const override { return "app"; }
  bool handle(std::string_view command, const bridge::Call& call, const bridge::Respond& respond) override;

 private:
  std::string name_, version_, identifier_;
};

}  // namespace sorvia

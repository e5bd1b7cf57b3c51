#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "call.h"

namespace sorvia::bridge {

// Services in registration order; registering a name again drops the old entry and appends the new one.
class ServiceList {
 public:
  void add(std::unique_ptr<Service> service) {
    std::erase_if(list_, [&](const auto& s) { return s->name() == service->name(); });
    list_.push_back(std::move(service));
  }
  Service* find(std::string_view name) const {
    for (const auto& s : list_) {
      if (s->name() == name) return s.get();
    }
    return nullptr;
  }
  std::vector<std::string_view> names() const {
    std::vector<std::string_view> out;
    for (const auto& s : list_) out.push_back(s->name());
    return out;
  }

 private:
  std::vector<std::unique_ptr<Service>> list_;
};

}  // namespace sorvia::bridge

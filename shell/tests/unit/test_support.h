#pragma once

#include <optional>

#include "bridge/call.h"

namespace sorvia::testing {

// Collects the one reply of a call that is settled inline.
struct Collected {
  std::optional<bridge::Reply> reply;
  int count = 0;
  bridge::Respond respond() {
    return [this](bridge::Reply r) {
      reply = std::move(r);
      ++count;
    };
  }
  std::string error() const { return reply && !reply->ok ? reply->error : "<no error>"; }
};

inline const bridge::Executor kInline = [](std::function<void()> f) { f(); };

}  // namespace sorvia::testing

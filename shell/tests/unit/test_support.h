#pragma once

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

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

// A fresh folder under /tmp, removed with all it holds when the test ends.
struct TempFolder {
  std::filesystem::path path;
  explicit TempFolder(const std::string& prefix) {
    std::string tmpl = "/tmp/" + prefix + "-XXXXXX";
    path = mkdtemp(tmpl.data());
  }
  ~TempFolder() { std::filesystem::remove_all(path); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
};

// A call whose body is the raw bytes of `text`.
inline bridge::Call rawCall(std::string_view command, std::string_view text) {
  bridge::Call c;
  c.command = std::string(command);
  c.raw = bridge::Bytes(text.begin(), text.end());
  return c;
}

inline const bridge::Executor kInline = [](std::function<void()> f) { f(); };

}  // namespace sorvia::testing

#pragma once

#include <mutex>
#include <set>
#include <string>

namespace sorvia {

// The paths the file-system service may touch: exact path strings picked in a dialog during this run.
class FileScope {
 public:
  void allow(const std::string& path) {
    std::lock_guard lock(m_);
    allowed_.insert(path);
  }
  bool admits(const std::string& path) const {
    std::lock_guard lock(m_);
    return allowed_.count(path) > 0;
  }
  std::size_t size() const {
    std::lock_guard lock(m_);
    return allowed_.size();
  }

 private:
  mutable std::mutex m_;
  std::set<std::string> allowed_;
};

}  // namespace sorvia

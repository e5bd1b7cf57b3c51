#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace sorvia {

// An open file descriptor, closed with its owner.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor();
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int release();

 private:
  int fd_ = -1;
};

// One program per data folder. The holder keeps an exclusive lock on "instance.lock" in the folder for its
// whole life (the system drops it when the process dies, however it dies) and listens on "instance.socket"
// beside it, where a later start asks it to present its window instead of opening a second one.
class InstanceLock {
 public:
  InstanceLock(FileDescriptor lock, FileDescriptor listener)
      : lock_(std::move(lock)), listener_(std::move(listener)) {}
  // The listening socket (non-blocking), or -1 when it could not be made; the lock holds either way.
  int listener() const { return listener_.get(); }

 private:
  FileDescriptor lock_;
  FileDescriptor listener_;
};

struct InstanceClaim {
  std::optional<InstanceLock> lock;  // set when the folder is now this process's
  bool heldByAnother = false;        // another program holds it
  std::string error;                 // why neither could be told (the program then runs unguarded)
};

// Creates the folder (0700) when missing and tries to take it. Writes nothing in a folder another holds.
InstanceClaim claimDataFolder(const std::string& folder);

// Asks the program holding `folder` to present its window, passing the desktop's start-up id (may be
// empty). True once it answered that it did; false when it could not be reached or said nothing within
// `budget`.
bool askHolderToPresent(const std::string& folder, std::string_view startupId,
                        std::chrono::milliseconds budget);

// Takes one waiting request from the listener and, when it comes from this user and asks to present,
// calls `present` with its start-up id and answers. Returns at once when none waits.
void answerPresentRequest(int listener, const std::function<void(const std::string& startupId)>& present);

// How long a later start waits for the holder's answer: a running program answers in moments.
inline constexpr std::chrono::milliseconds kHolderAnswerBudget{4000};

}  // namespace sorvia

/*
 * Keeps one program per data folder. claimDataFolder takes an exclusive flock on the lock file,
 * and the winner listens on a Unix socket beside it. A later start finds the lock taken;
 * askHolderToPresent then connects, sends "present <start-up id>\n" and waits for "presented\n".
 * The holder answers each connection through answerPresentRequest. FileDescriptor closes what it
 * owns when dropped, so the lock lasts while its descriptor stays open.
 */
#include "single_instance.h"

#include <fcntl.h>
#include <glib.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace sorvia {

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    // The descriptor held so far is closed before the other's is taken; the self-check stops a
    // self-move from closing it.
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

int FileDescriptor::release() {
  const int fd = fd_;
  // The caller now owns the returned descriptor, and -1 leaves nothing for the destructor to
  // close.
  fd_ = -1;
  return fd;
}

namespace {

constexpr const char* kLockName = "instance.lock";
constexpr const char* kSocketName = "instance.socket";
constexpr std::string_view kPresent = "present ";
constexpr std::string_view kPresented = "presented\n";
constexpr std::size_t kMaxRequest = 512;

// The socket's address; a folder too deep for a socket path is reached through its open descriptor.
struct SocketAddress {
  sockaddr_un address{};
  FileDescriptor folder;
  bool ok = false;
};

SocketAddress socketAddress(const std::string& folder) {
  SocketAddress a;
  a.address.sun_family = AF_UNIX;
  std::string path = folder + "/" + kSocketName;
  // sun_path needs room for the terminating zero, hence >=. A deeper folder is reached as
  // /proc/self/fd/N/instance.socket, for example with N = 5, which is why the folder descriptor
  // stays open alongside the address.
  if (path.size() >= sizeof a.address.sun_path) {
    a.folder = FileDescriptor(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!a.folder) return a;
    path = "/proc/self/fd/" + std::to_string(a.folder.get()) + "/" + kSocketName;
  }
  std::memcpy(a.address.sun_path, path.c_str(), path.size() + 1);
  a.ok = true;
  return a;
}

std::string failure(const std::string& what) { return what + ": " + std::strerror(errno); }

// The holder's socket: any file a dead holder left there is replaced.
FileDescriptor listen(const std::string& folder) {
  auto a = socketAddress(folder);
  if (!a.ok) return {};
  ::unlink(a.address.sun_path);
  FileDescriptor s(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!s) return {};
  if (::bind(s.get(), reinterpret_cast<sockaddr*>(&a.address), sizeof a.address) != 0) return {};
  if (::listen(s.get(), 8) != 0) return {};
  return s;
}

// A start-up id goes on one line of the request: printable ASCII only, or nothing.
std::string cleanStartupId(std::string_view id) {
  // The limit is 503 characters, so "present " plus the id plus the newline stays within the 512
  // bytes a reader takes.
  if (id.size() > kMaxRequest - kPresent.size() - 1) return {};
  for (const char c : id)
    if (c <= ' ' || c > '~') return {};
  return std::string(id);
}

using Clock = std::chrono::steady_clock;

int msLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

bool sendAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Reads up to the first newline before the deadline; nothing when it does not come.
std::optional<std::string> readLine(int fd, Clock::time_point deadline) {
  std::string line;
  char buf[128];
  while (line.size() <= kMaxRequest) {
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, msLeft(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return std::nullopt;
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return std::nullopt;
    line.append(buf, static_cast<std::size_t>(n));
    // Whatever follows the newline in the same read is dropped; a line past the limit ends the
    // loop with nothing.
    if (const auto end = line.find('\n'); end != std::string::npos) return line.substr(0, end + 1);
  }
  return std::nullopt;
}

}  // namespace

InstanceClaim claimDataFolder(const std::string& folder) {
  InstanceClaim claim;
  if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) {
    claim.error = failure("cannot create " + folder);
    return claim;
  }
  const std::string lockPath = folder + "/" + kLockName;
  // O_NOFOLLOW makes the open fail when the lock name is a link.
  FileDescriptor lock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!lock) {
    claim.error = failure("cannot open " + lockPath);
    return claim;
  }
  if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      claim.heldByAnother = true;
    } else {
      claim.error = failure("cannot lock " + lockPath);
    }
    return claim;
  }
  FileDescriptor listener = listen(folder);
  if (!listener) claim.error = failure("cannot listen on " + folder + "/" + kSocketName);
  // A listen failure still keeps the lock: the claim holds a listener that is not open, plus the
  // error text.
  claim.lock.emplace(std::move(lock), std::move(listener));
  return claim;
}

bool askHolderToPresent(const std::string& folder, std::string_view startupId,
                        std::chrono::milliseconds budget) {
  const auto deadline = Clock::now() + budget;
  const std::string request = std::string(kPresent) + cleanStartupId(startupId) + "\n";
  // The holder may have taken the lock a moment before it listens, so an unanswered connect is tried again.
  for (;;) {
    auto a = socketAddress(folder);
    if (!a.ok) return false;
    FileDescriptor s(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!s) return false;
    if (::connect(s.get(), reinterpret_cast<sockaddr*>(&a.address), sizeof a.address) == 0) {
      if (!sendAll(s.get(), request)) return false;
      const auto reply = readLine(s.get(), deadline);
      return reply && *reply == kPresented;
    }
    // The deadline covers both the retries and the wait for the reply, so the whole exchange stays
    // within budget.
    if (msLeft(deadline) == 0) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

void answerPresentRequest(int listener, const std::function<void(const std::string& startupId)>& present) {
  FileDescriptor c(::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC));
  if (!c) return;
  ucred peer{};
  socklen_t size = sizeof peer;
  // A connection from another user's process is closed without a reply.
  if (::getsockopt(c.get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::getuid()) return;
  // A later start sends its request as soon as it connects; one that does not is not waited for long.
  const auto line = readLine(c.get(), Clock::now() + std::chrono::milliseconds(500));
  if (!line || line->rfind(kPresent, 0) != 0) return;
  present(
      cleanStartupId(std::string_view(*line).substr(kPresent.size(), line->size() - kPresent.size() - 1)));
  // The reply goes only after present has returned.
  sendAll(c.get(), kPresented);
}

}  // namespace sorvia

/*
 * Carries out the page's file reads and writes on an executor: each command turns a file URL into
 * a path, checks it against the FileScope, then reads the whole file or writes the body. A plain
 * write replaces the file through a temporary file and a rename; append and create-new writes open
 * the file itself. Failures name the path, then " with error: " and the system's text.
 */
#include "fs_service.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bridge/arguments.h"
#include "bridge/settle.h"
#include "percent.h"
#include "random/random_source.h"
#include "runtime/data_folder.h"
#include "write_options.h"

namespace sorvia {

using bridge::Bytes;
using bridge::Call;
using bridge::Reply;

namespace {

std::string systemError(int err) { return std::strerror(err); }

Reply openFailed(const std::string& path, int err) {
  return Reply::fail("failed to open file at path: " + path + " with error: " + systemError(err));
}

Reply writeFailed(const std::string& path, int err) {
  return Reply::fail("failed to write bytes to file at path: " + path + " with error: " + systemError(err));
}

// A file URL becomes its local path; any other text is taken as a path.
std::string resolvePath(const std::string& text) {
  if (text.rfind("file://", 0) == 0) {
    // A URL g_filename_from_uri cannot convert is passed on unchanged and judged as a path.
    if (gchar* local = g_filename_from_uri(text.c_str(), nullptr, nullptr)) {
      std::string out(local);
      g_free(local);
      return out;
    }
  }
  return text;
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

std::optional<bridge::Blob> bodyBytes(const Call& call) {
  // A raw body is taken as it is; otherwise the JSON body must be an array of integers 0 to 255,
  // [104,105] giving the bytes "hi", and any other element fails the whole body.
  if (call.raw) return call.raw;
  if (!call.args.is_array()) return std::nullopt;
  Bytes out;
  out.reserve(call.args.size());
  for (const auto& v : call.args) {
    if (!v.is_number_integer()) return std::nullopt;
    const auto n = v.get<long long>();
    if (n < 0 || n > 255) return std::nullopt;
    out.push_back(static_cast<std::uint8_t>(n));
  }
  return out;
}

}  // namespace

Reply replaceFileAtomically(const std::string& path, const bridge::Blob& data, bool create, mode_t newMode) {
  std::string target = path;
  struct stat link {};
  // A symlink is resolved so the rename replaces the file it points to, not the link; when
  // realpath fails the link path itself is used.
  if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    if (char* real = ::realpath(path.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  struct stat st {};
  const bool exists = ::stat(target.c_str(), &st) == 0;
  // A missing file is an error unless create is set, and then ENOENT is the only stat failure let
  // through.
  if (!exists && (errno != ENOENT || !create)) return openFailed(path, errno);
  if (exists && S_ISDIR(st.st_mode)) return openFailed(path, EISDIR);
  if (exists && ::access(target.c_str(), W_OK) != 0) return openFailed(path, errno);

  const auto slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : target.substr(0, slash == 0 ? 1 : slash);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  char suffix[17];
  std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(randomU64()));
  // The temporary sits beside the target, so the rename stays within one file system: "/d/map"
  // gives "/d/.map.<16 hex digits>.tmp", and O_EXCL makes a collision fail.
  const std::string temp = dir + "/." + base + "." + suffix + ".tmp";

  Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, newMode));
  if (fd.get() < 0) return openFailed(path, errno);
  int err = data.writeTo(fd.get());
  // The process's umask keeps its data folder private; a file made anew gets the user's own.
  const mode_t mode = exists ? st.st_mode & 07777 : newMode & ~userFileMask();
  // Each step runs only while no earlier one failed, so the first error is the one reported.
  if (!err && ::fchmod(fd.get(), mode) != 0) err = errno;
  if (!err && ::fsync(fd.get()) != 0) err = errno;
  // Closed through release so the close's error is checked and the Fd does not close it again.
  if (!err && ::close(fd.release()) != 0) err = errno;
  if (!err && ::rename(temp.c_str(), target.c_str()) != 0) err = errno;
  // Every failure comes before or at the rename, so the target is left untouched and only the
  // temporary is removed.
  if (err) {
    ::unlink(temp.c_str());
    return writeFailed(path, err);
  }
  return Reply::json(nullptr);
}

namespace {

Reply writeInPlace(const std::string& path, const bridge::Blob& data, const WriteOptions& o) {
  // No O_TRUNC: append writes after the old content, and createNew fails on any existing file.
  int flags = O_WRONLY | O_CLOEXEC;
  if (o.append) flags |= O_APPEND;
  if (o.create || o.createNew) flags |= O_CREAT;
  if (o.createNew) flags |= O_EXCL;
  struct stat st {};
  const bool existed = ::stat(path.c_str(), &st) == 0;
  Fd fd(::open(path.c_str(), flags, 0666));
  if (fd.get() < 0) return openFailed(path, errno);
  // Made anew: the user's umask, not the one that keeps the data folder private.
  if (!existed && ::fchmod(fd.get(), 0666 & ~userFileMask()) != 0) return writeFailed(path, errno);
  if (const int err = data.writeTo(fd.get())) return writeFailed(path, err);
  return Reply::json(nullptr);
}

}  // namespace

Reply readFileCommand(const FileScope& scope, const Call& call) {
  const auto given = bridge::argument<std::string>(call.args, "path");
  if (!given) return Reply::fail("missing file path");
  const std::string path = resolvePath(*given);
  // The scope checks the path after URL conversion, the one actually opened.
  if (!scope.admits(path)) return Reply::fail("forbidden path: " + path);
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return openFailed(path, errno);
  // The kernel copies the file into a memory file that can go to the page as it is.
  auto [content, err] = bridge::Blob::readAll(fd.get());
  if (!content) {
    return Reply::fail("failed to read file as text at path: " + path + " with error: " + systemError(err));
  }
  return Reply::raw(std::move(*content));
}

Reply writeFileCommand(const FileScope& scope, const Call& call) {
  const auto header = call.header("path");
  if (!header) return Reply::fail("missing file path");
  // The path arrives percent-encoded in a header: "%2Fd%2Fa.txt" decodes to "/d/a.txt".
  const std::string decoded = percentDecode(*header);
  // A NUL would end the path early at the system call, so it is refused with the same text as
  // invalid UTF-8.
  if (!isValidUtf8(decoded) || decoded.find('\0') != std::string::npos) {
    return Reply::fail("path is not a valid UTF-8");
  }
  const auto options = parseWriteOptions(call.header("options"));
  const auto body = bodyBytes(call);
  if (!body) return Reply::fail("unexpected invoke body");
  const std::string path = resolvePath(decoded);
  if (!scope.admits(path)) return Reply::fail("forbidden path: " + path);
  // Append and create-new need the file itself; every other write replaces it atomically, creating
  // it only when create is set.
  if (options.append || options.createNew) return writeInPlace(path, *body, options);
  return replaceFileAtomically(path, *body, options.create);
}

bool FsService::handle(std::string_view command, const Call& call, const bridge::Respond& respond) {
  Reply (*run)(const FileScope&, const Call&) = nullptr;
  // Both read commands return the raw bytes; the text variants differ only in name here.
  if (command == "read_file" || command == "read_text_file") run = readFileCommand;
  if (command == "write_file" || command == "write_text_file") run = writeFileCommand;
  if (!run) return false;
  bridge::answerOn(
      executor_, respond, call.command, [this, run, call] { return run(scope_, call); }, log_);
  return true;
}

}  // namespace sorvia

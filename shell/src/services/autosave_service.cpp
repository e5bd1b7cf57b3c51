#include "autosave_service.h"

#include <fcntl.h>
#include <glib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "bridge/settle.h"
#include "fs_service.h"

namespace sorvia {

using bridge::Call;
using bridge::Reply;

Reply readAutosaveCopy(const std::string& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return Reply::json(nullptr);
    return Reply::fail(std::string("failed to read the crash copy: ") + std::strerror(errno));
  }
  auto [content, err] = bridge::Blob::readAll(fd);
  ::close(fd);
  if (!content) return Reply::fail(std::string("failed to read the crash copy: ") + std::strerror(err));
  return Reply::raw(std::move(*content));
}

Reply writeAutosaveCopy(const std::string& file, const Call& call) {
  // Only raw bytes: a body of JSON numbers would be ten times the size in the message.
  if (!call.raw || call.raw->empty()) return Reply::fail("unexpected invoke body");
  if (call.raw->size() > kMaxAutosaveCopyBytes) return Reply::fail("the crash copy is too large");
  // The data folder is the web view's, which may not exist yet before its first storage write.
  gchar* folder = g_path_get_dirname(file.c_str());
  const int err = g_mkdir_with_parents(folder, 0700) == 0 ? 0 : errno;
  g_free(folder);
  if (err != 0) return Reply::fail(std::string(kCrashCopyNotWritten) + std::strerror(err));
  // The user's work: readable by the user alone.
  auto reply = replaceFileAtomically(file, *call.raw, true, 0600);
  if (reply.ok) return reply;
  // The page shows the cause to the user: the system's words, not the program's path.
  constexpr std::string_view kCause = " with error: ";
  const auto at = reply.error.rfind(kCause);
  std::string cause = at == std::string::npos ? reply.error : reply.error.substr(at + kCause.size());
  if (cause == std::strerror(ENOSPC) || cause == std::strerror(EDQUOT)) cause = kDiskFull;
  return Reply::fail(std::string(kCrashCopyNotWritten) + cause);
}

Reply clearAutosaveCopy(const std::string& file) {
  if (::unlink(file.c_str()) != 0 && errno != ENOENT) {
    return Reply::fail(std::string("failed to remove the crash copy: ") + std::strerror(errno));
  }
  return Reply::json(nullptr);
}

bool AutosaveService::handle(std::string_view command, const Call& call, const bridge::Respond& respond) {
  std::function<Reply()> work;
  if (command == "read") work = [file = file_] { return readAutosaveCopy(file); };
  if (command == "write") {
    work = [file = file_, call, pictures = pictures_] {
      Reply reply = writeAutosaveCopy(file, call);
      if (pictures && reply.ok) pictures->update(file, &*call.raw);
      return reply;
    };
  }
  if (command == "clear") {
    work = [file = file_, pictures = pictures_] {
      Reply reply = clearAutosaveCopy(file);
      if (pictures && reply.ok) pictures->update(file, nullptr);
      return reply;
    };
  }
  if (!work) return false;
  bridge::answerOn(ordered_, respond, call.command, std::move(work), log_);
  return true;
}

}  // namespace sorvia

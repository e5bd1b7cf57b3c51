/*
 * Stores one page-supplied list per document in a folder the shell chooses, naming each file by
 * the hex of the document id so that the call never supplies a path. Read and remove take the id
 * from the call's JSON arguments; write takes it percent-encoded from a header because its body is
 * raw bytes. `listPath` turns either form into a path, or into null. `HistoryService::handle` runs
 * each of the three commands on the ordered executor and, after a successful write or remove,
 * tells the picture store what the list now refers to.
 */
#include "history_service.h"

#include <fcntl.h>
#include <glib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "bridge/settle.h"
#include "fs_service.h"
#include "percent.h"

namespace sorvia {

using bridge::Call;
using bridge::Reply;

namespace {

constexpr std::string_view kInvalidId = "invalid document id";

// Null unless the arguments are an object whose "docId" is a string, so a numeric or missing id
// counts as no id.
std::optional<std::string> argumentId(const Call& call) {
  if (!call.args.is_object()) return std::nullopt;
  const auto it = call.args.find("docId");
  if (it == call.args.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// The list's path for the call's document, or null when the call names none that is valid.
std::optional<std::string> listPath(const std::string& folder, const std::optional<std::string>& docId) {
  if (!docId) return std::nullopt;
  auto name = historyFileName(*docId);
  if (!name) return std::nullopt;
  return folder + "/" + *name;
}

std::string failure(std::string_view what, int err) { return std::string(what) + ": " + std::strerror(err); }

}  // namespace

// Each byte becomes two lowercase hex digits, so "Ab" (0x41, 0x62) gives "4162.json"; the 120-byte
// cap keeps a name at 245 characters at most.
std::optional<std::string> historyFileName(std::string_view docId) {
  if (docId.empty() || docId.size() > kMaxHistoryIdBytes || !isValidUtf8(docId)) return std::nullopt;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string name;
  name.reserve(docId.size() * 2 + 5);
  for (const unsigned char c : docId) {
    name += kHex[c >> 4];
    name += kHex[c & 0xF];
  }
  return name + ".json";
}

Reply readHistoryList(const std::string& folder, const Call& call) {
  const auto path = listPath(folder, argumentId(call));
  if (!path) return Reply::fail(std::string(kInvalidId));
  const int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // A missing file means no list was ever kept, which the page receives as null rather than as
    // an error.
    if (errno == ENOENT) return Reply::json(nullptr);
    return Reply::fail(failure("failed to read the snapshots", errno));
  }
  auto [content, err] = bridge::Blob::readAll(fd);
  ::close(fd);
  if (!content) return Reply::fail(failure("failed to read the snapshots", err));
  return Reply::raw(std::move(*content));
}

Reply writeHistoryList(const std::string& folder, const Call& call) {
  const auto header = call.header("docId");
  const auto path = listPath(folder, header ? std::optional(percentDecode(*header)) : std::nullopt);
  if (!path) return Reply::fail(std::string(kInvalidId));
  // Only raw bytes: a body of JSON numbers would be ten times the size in the message.
  if (!call.raw || call.raw->empty()) return Reply::fail("unexpected invoke body");
  if (call.raw->size() > kMaxHistoryListBytes) return Reply::fail("the snapshots are too large");
  // The data folder is the web view's, which may not exist yet before its first storage write.
  if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) {
    return Reply::fail(failure("failed to write the snapshots", errno));
  }
  // Copies of the user's work: readable by the user alone.
  return replaceFileAtomically(*path, *call.raw, true, 0600);
}

Reply removeHistoryList(const std::string& folder, const Call& call) {
  const auto path = listPath(folder, argumentId(call));
  if (!path) return Reply::fail(std::string(kInvalidId));
  // An absent list counts as removed, so a second remove of the same id still succeeds.
  if (::unlink(path->c_str()) != 0 && errno != ENOENT) {
    return Reply::fail(failure("failed to remove the snapshots", errno));
  }
  return Reply::json(nullptr);
}

bool HistoryService::handle(std::string_view command, const Call& call, const bridge::Respond& respond) {
  Reply (*work)(const std::string&, const Call&) = nullptr;
  if (command == "read") work = readHistoryList;
  if (command == "write") work = writeHistoryList;
  if (command == "remove") work = removeHistoryList;
  if (work == nullptr) return false;
  const bool writes = work == writeHistoryList;
  bridge::answerOn(
      ordered_, respond, call.command,
      [work, writes, folder = folder_, call, pictures = pictures_] {
        Reply reply = work(folder, call);
        // Reads change nothing, and a failed write or remove leaves the old references in place,
        // so only a successful change reaches the picture store.
        if (!pictures || !reply.ok || work == readHistoryList) return reply;
        const auto header = call.header("docId");
        // The path is derived again, the same way the work function derived it, because the reply
        // does not carry it. A write passes its body so its references are read, and a remove
        // passes null so the list's references are dropped.
        const auto path =
            listPath(folder, writes ? (header ? std::optional(percentDecode(*header)) : std::nullopt)
                                    : argumentId(call));
        if (path) pictures->update(*path, writes ? &*call.raw : nullptr);
        return reply;
      },
      log_);
  return true;
}

}  // namespace sorvia

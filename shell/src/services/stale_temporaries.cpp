/*
 * Finds and deletes the temporaries that the atomic replace leaves behind when a process dies
 * before its rename. It recognises them by their exact shape and by the name of the file they
 * stood for, in the data folder and in its history and pictures folders.
 */
#include "stale_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "history_service.h"
#include "picture_store.h"

namespace sorvia {

namespace {

constexpr std::string_view kSuffix = ".tmp";
constexpr std::size_t kRandomDigits = 16;

bool isLowerHex(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

}  // namespace

bool isReplaceTemporary(std::string_view entry, bool (*target)(std::string_view name)) {
  // "." + name + "." + digits + ".tmp", with a name of at least one character.
  if (entry.size() < 1 + 1 + 1 + kRandomDigits + kSuffix.size() || entry.front() != '.') return false;
  if (!entry.ends_with(kSuffix)) return false;
  const std::string_view rest = entry.substr(1, entry.size() - 1 - kSuffix.size());
  const std::string_view digits = rest.substr(rest.size() - kRandomDigits);
  const std::string_view name = rest.substr(0, rest.size() - kRandomDigits);
  if (!isLowerHex(digits) || !name.ends_with('.')) return false;
  return target(name.substr(0, name.size() - 1));
}

std::vector<std::string> removeReplaceTemporaries(const std::string& folder,
                                                  bool (*target)(std::string_view name)) {
  std::vector<std::string> removed;
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return removed;
  // On success the DIR owns the descriptor and closes it along with itself, so only on failure
  // must the descriptor be closed by hand.
  std::unique_ptr<DIR, DirCloser> dir(::fdopendir(dirFd));
  if (!dir) {
    ::close(dirFd);
    return removed;
  }
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string name = entry->d_name;
    if (!isReplaceTemporary(name, target)) continue;
    struct stat st {};
    // Checked without following links and relative to the opened folder, so a link or a folder
    // with a matching name is left alone.
    if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlinkat(dirFd, name.c_str(), 0) == 0) removed.push_back(name);
  }
  return removed;
}

bool isCrashCopyName(std::string_view name) { return name == "autosave-record.json"; }

bool isHistoryListName(std::string_view name) {
  constexpr std::string_view kJson = ".json";
  if (!name.ends_with(kJson)) return false;
  const std::string_view hex = name.substr(0, name.size() - kJson.size());
  // An even length of at most 240 digits matches what `historyFileName` can produce; the empty
  // check is needed because `isLowerHex` accepts an empty string.
  return !hex.empty() && hex.size() % 2 == 0 && hex.size() <= 2 * kMaxHistoryIdBytes && isLowerHex(hex);
}

std::vector<std::string> removeStaleTemporaries(const std::string& dataFolder) {
  auto removed = removeReplaceTemporaries(dataFolder, isCrashCopyName);
  for (auto& name : removeReplaceTemporaries(dataFolder + "/history", isHistoryListName)) {
    removed.push_back("history/" + std::move(name));
  }
  for (auto& name : removeReplaceTemporaries(dataFolder + "/pictures", isPictureName)) {
    removed.push_back("pictures/" + std::move(name));
  }
  return removed;
}

}  // namespace sorvia

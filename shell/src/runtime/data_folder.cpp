/*
 * Locates the data folder and makes it private. makeDataFolderPrivate first records the umask the
 * process started with in startMask, then narrows the umask and the modes of everything in the
 * folder, and userFileMask later returns that recorded mask. prepareDataFolder runs this and then
 * removes stale temporaries.
 */
#include "data_folder.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "product.h"
#include "services/stale_temporaries.h"

namespace sorvia {

namespace {

namespace fs = std::filesystem;

// Until the umask is narrowed, the process's own one (read without changing it for long).
std::atomic<mode_t> startMask{static_cast<mode_t>(-1)};

mode_t currentMask() {
  // The umask can only be read by setting it, so it is set to the narrow 077 for that instant and
  // put back at once.
  const mode_t mask = ::umask(0077);
  ::umask(mask);
  return mask;
}

void narrow(const fs::path& path, mode_t keep) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) return;
  // Example: a file at 0644 becomes 0600, and a folder at 0755 becomes 0700.
  const mode_t wanted = S_ISDIR(st.st_mode) ? 0700 : (st.st_mode & keep);
  if ((st.st_mode & 07777) != wanted) ::chmod(path.c_str(), wanted);
}

}  // namespace

std::string dataFolderPath() {
  return std::string(g_get_user_data_dir()) + "/" + std::string(config::kIdentifier);
}

mode_t userFileMask() {
  const mode_t mask = startMask.load();
  return mask == static_cast<mode_t>(-1) ? currentMask() : mask;
}

void makeDataFolderPrivate(const std::string& folder) {
  mode_t expected = static_cast<mode_t>(-1);
  // Only the first call records the mask; a later one finds startMask already set and keeps the
  // start value.
  startMask.compare_exchange_strong(expected, currentMask());
  ::umask(0077);
  if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) {
    std::cerr << "sorvia: cannot make the data folder " << folder << "\n";
    return;
  }
  narrow(folder, 0700);
  std::error_code error;
  // Links are not followed: what they point at is not the program's.
  for (auto it =
           fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    narrow(it->path(), 0700);
  }
}

void prepareDataFolder() {
  const std::string folder = dataFolderPath();
  makeDataFolderPrivate(folder);
  removeStaleTemporaries(folder);
}

}  // namespace sorvia

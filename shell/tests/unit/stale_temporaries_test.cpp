/*
 * Tests how stale write temporaries are told apart and removed, and how the data folder is made
 * private. A temporary is named as a dot, a base name, a dot, sixteen lowercase hex digits and
 * ".tmp", and its base name must pass a predicate. removeStaleTemporaries removes only plain files
 * of that shape, and only in the data folder, its history folder and its pictures folder, each
 * with its own kind of base name. It returns their relative paths. makeDataFolderPrivate sets
 * folders to 0700 and files to 0600 without following links, and leaves the process umask as it
 * was.
 */
#include "services/stale_temporaries.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "runtime/data_folder.h"
#include "services/fs_service.h"
#include "test_support.h"

namespace sorvia {

namespace {

namespace fs = std::filesystem;

void put(const fs::path& path, std::string_view text = "x") {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// lstat reports a symlink's own mode, not its target's. Masking with 07777 keeps the permission
// and special bits, and a missing path reads as 0.
mode_t modeOf(const fs::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

}  // namespace

TEST(StaleTemporaries, TellsTheReplacesOwnNamesFromEveryOther) {
  struct Case {
    const char* entry;
    bool crashCopy;
    bool historyList;
  };
  // Only an exact sixteen lowercase hex digits after the name is accepted. Here the crash-copy
  // predicate accepts only autosave-record.json, and the history predicate only an even-length
  // lowercase hex name with .json. An empty or absent base name fails both.
  const Case cases[] = {
      {".autosave-record.json.0123456789abcdef.tmp", true, false},
      {".6d5f31.json.00000000deadbeef.tmp", false, true},
      {"autosave-record.json", false, false},
      {"6d5f31.json", false, false},
      {".autosave-record.json.0123456789abcde.tmp", false, false},    // fifteen digits
      {".autosave-record.json.0123456789ABCDEF.tmp", false, false},   // not the replace's digits
      {".autosave-record.json.0123456789abcdef.tmp~", false, false},  // an editor's backup
      {".autosave-record.json0123456789abcdef.tmp", false, false},
      {".notes.txt.0123456789abcdef.tmp", false, false},
      {".6d5f3.json.0123456789abcdef.tmp", false, false},   // odd hex
      {".6D5F31.json.0123456789abcdef.tmp", false, false},  // upper case
      {"..json.0123456789abcdef.tmp", false, false},
      {".0123456789abcdef.tmp", false, false},
  };
  for (const auto& c : cases) {
    // Each entry is checked against both predicates, and no case passes both.
    EXPECT_EQ(isReplaceTemporary(c.entry, isCrashCopyName), c.crashCopy) << c.entry;
    EXPECT_EQ(isReplaceTemporary(c.entry, isHistoryListName), c.historyList) << c.entry;
  }
}

TEST(StaleTemporaries, RemovesOnlyTheTemporariesOfTheDataFolderItsHistoryAndItsPictures) {
  testing::TempFolder temp{"sorvia-stale"};
  const fs::path data = temp.path / "com.qvplan.app";
  put(data / "autosave-record.json", "record");
  put(data / ".autosave-record.json.0123456789abcdef.tmp");
  put(data / ".autosave-record.json.fedcba9876543210.tmp");
  put(data / ".6d5f31.json.0123456789abcdef.tmp");  // a list's name, in the wrong folder
  put(data / "notes.txt");
  put(data / "history" / "6d5f31.json", "[]");
  put(data / "history" / ".6d5f31.json.0123456789abcdef.tmp");
  put(data / "history" / ".autosave-record.json.0123456789abcdef.tmp");
  const std::string picture(64, 'a');
  put(data / "pictures" / picture);
  // A picture's temporary is the 64-character picture name in the same wrapper.
  put(data / "pictures" / ("." + picture + ".0123456789abcdef.tmp"));
  put(data / "pictures" / ".6d5f31.json.0123456789abcdef.tmp");
  // Nothing below the two folders, nor what is not a plain file, is the replace's.
  put(data / "localstorage" / ".autosave-record.json.0123456789abcdef.tmp");
  // A folder and a symlink both bear temporary names here. Neither is a plain file, so both must
  // survive, and so must the link's target outside the data folder.
  fs::create_directory(data / ".autosave-record.json.1111111111111111.tmp");
  const fs::path user = temp.path / "user" / ".autosave-record.json.2222222222222222.tmp";
  put(user);
  fs::create_symlink(user, data / ".autosave-record.json.2222222222222222.tmp");

  // Paths are relative to the data folder with "/" separators. They are sorted because the order
  // of removal is not fixed.
  auto removed = removeStaleTemporaries(data.string());
  std::sort(removed.begin(), removed.end());
  EXPECT_EQ(removed, (std::vector<std::string>{".autosave-record.json.0123456789abcdef.tmp",
                                               ".autosave-record.json.fedcba9876543210.tmp",
                                               "history/.6d5f31.json.0123456789abcdef.tmp",
                                               "pictures/." + picture + ".0123456789abcdef.tmp"}));
  // A temporary whose base name belongs to another folder's kind stays where it is.
  EXPECT_EQ(namesIn(data),
            (std::vector<std::string>{".6d5f31.json.0123456789abcdef.tmp",
                                      ".autosave-record.json.1111111111111111.tmp",
                                      ".autosave-record.json.2222222222222222.tmp", "autosave-record.json",
                                      "history", "localstorage", "notes.txt", "pictures"}));
  EXPECT_EQ(namesIn(data / "history"),
            (std::vector<std::string>{".autosave-record.json.0123456789abcdef.tmp", "6d5f31.json"}));
  EXPECT_EQ(namesIn(data / "pictures"),
            (std::vector<std::string>{".6d5f31.json.0123456789abcdef.tmp", picture}));
  // Subfolders other than history and pictures are never swept.
  EXPECT_EQ(namesIn(data / "localstorage").size(), 1u);
  EXPECT_TRUE(fs::exists(user));
  // A folder that is not there is swept of nothing.
  EXPECT_TRUE(removeStaleTemporaries((temp.path / "absent").string()).empty());
}

TEST(DataFolder, IsMadePrivateWhateverItsModesWere) {
  testing::TempFolder temp{"sorvia-private"};
  const fs::path data = temp.path / "com.qvplan.app";
  put(data / "localstorage" / "app.localstorage");
  put(data / "history" / "6d5f31.json");
  const fs::path outside = temp.path / "outside.txt";
  put(outside);
  fs::permissions(outside, fs::perms(0644));
  // The link points outside the data folder. Its target must keep 0644, which shows the walk does
  // not follow links.
  fs::create_symlink(outside, data / "link");
  for (const auto& path : {data, data / "localstorage", data / "history"})
    fs::permissions(path, fs::perms(0755));
  fs::permissions(data / "localstorage" / "app.localstorage", fs::perms(0644));
  fs::permissions(data / "history" / "6d5f31.json", fs::perms(0664));

  // Saved so the test can show afterwards that the process umask was left alone.
  const mode_t before = userFileMask();
  makeDataFolderPrivate(data.string());
  EXPECT_EQ(modeOf(data), 0700u);
  EXPECT_EQ(modeOf(data / "localstorage"), 0700u);
  EXPECT_EQ(modeOf(data / "history"), 0700u);
  EXPECT_EQ(modeOf(data / "localstorage" / "app.localstorage"), 0600u);
  EXPECT_EQ(modeOf(data / "history" / "6d5f31.json"), 0600u);
  EXPECT_EQ(modeOf(outside), 0644u);

  // A folder made anew is private too, and what is made in it afterwards.
  const fs::path fresh = temp.path / "fresh" / "com.qvplan.app";
  // The folder and its missing parent do not exist yet, and the call creates the folder as 0700.
  makeDataFolderPrivate(fresh.string());
  EXPECT_EQ(modeOf(fresh), 0700u);
  // This file is made after the call and comes out as 0600, even though the umask is unchanged.
  put(fresh / "later.sqlite3");
  EXPECT_EQ(modeOf(fresh / "later.sqlite3"), 0600u);
  // The user's own mask is still what their files are made with.
  EXPECT_EQ(userFileMask(), before);
  const fs::path saved = temp.path / "user" / "map.qvplan";
  fs::create_directories(saved.parent_path());
  ASSERT_TRUE(replaceFileAtomically(saved.string(), bridge::Bytes{'{', '}'}, true).ok);
  // A file saved outside the data folder follows the user's mask. With a mask of 022, 0666 & ~022
  // gives 0644.
  EXPECT_EQ(modeOf(saved), 0666u & ~before);
  ::umask(before);
}

}  // namespace sorvia

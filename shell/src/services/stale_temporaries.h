#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sorvia {

// The atomic replace writes ".<name>.<16 hex digits>.tmp" beside the file it replaces; a process killed
// between the write and the rename leaves it behind for good. True when `entry` is such a temporary of a
// file whose name `target` accepts.
bool isReplaceTemporary(std::string_view entry, bool (*target)(std::string_view name));

// Removes the regular files directly in `folder` that `isReplaceTemporary` names, nothing else (no
// folder, no link, nothing below). Gives the names removed; a folder that does not exist has none.
std::vector<std::string> removeReplaceTemporaries(const std::string& folder,
                                                  bool (*target)(std::string_view name));

// The names the program's own replaces use in its data folder: the crash copy there, a map's list (the
// id's bytes in lowercase hex, ".json") in its history folder, a picture (`isPictureName`) in its
// pictures folder.
bool isCrashCopyName(std::string_view name);
bool isHistoryListName(std::string_view name);

// Sweeps the data folder and its history and pictures folders. Only while no other instance can be writing
// there.
std::vector<std::string> removeStaleTemporaries(const std::string& dataFolder);

}  // namespace sorvia

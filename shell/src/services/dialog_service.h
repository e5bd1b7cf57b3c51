#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "bridge/call.h"
#include "bridge/file_scope.h"

namespace sorvia {

struct DialogFilter {
  std::string name;
  std::vector<std::string> patterns;  // glob patterns that match regardless of letter case
};

struct DialogRequest {
  std::string title;
  std::vector<DialogFilter> filters;
  std::string defaultExtension;  // first extension of the first filter, or empty
  bool multiple = false;
  bool directory = false;
  std::string currentName;  // save: a folder-less default path fills the name field
  std::string folder;       // where the dialog starts; empty leaves it to the toolkit
};

// The native dialogs. Results are local paths in UTF-8; an empty list means cancelled.
class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  virtual void open(const DialogRequest& request, std::function<void(std::vector<std::string>)> done) = 0;
  virtual void save(const DialogRequest& request, std::function<void(std::optional<std::string>)> done) = 0;
  // One OK button; must not block the page.
  virtual void message(const std::string& text) = 0;
};

// "*.qvplan" as a glob that matches "*.QVPLAN" too (GTK patterns are case-sensitive).
std::string caseInsensitiveGlob(const std::string& extension);
DialogRequest dialogRequest(const nlohmann::json& options, bool forSave);
// A chosen save name without an extension receives the default extension.
std::string withDefaultExtension(const std::string& path, const std::string& extension);

// Where a dialog starts: the folder of the current document (the folder of the page's default path), else
// the folder last used in this run, else the home folder. Only absolute paths of existing folders qualify;
// empty when none does.
std::string startFolder(const std::string& documentFolder, const std::string& lastUsed,
                        const std::string& home, const std::function<bool(const std::string&)>& isFolder);
// The folder holding `path`; empty for a path without one.
std::string folderOf(const std::string& path);

class DialogService : public bridge::Service {
 public:
  DialogService(FileScope& scope, FileDialogs& dialogs, std::string home)
      : scope_(scope), dialogs_(dialogs), home_(std::move(home)) {}
  std::string_view name() const override { return "dialog"; }
  bool handle(std::string_view command, const bridge::Call& call, const bridge::Respond& respond) override;

 private:
  // The page's default path only says where to start; the scope grows by what the user picks.
  DialogRequest startingWhereItShould(DialogRequest request) const;
  void remember(const std::string& chosen);

  FileScope& scope_;
  FileDialogs& dialogs_;
  std::string home_;
  mutable std::mutex m_;
  std::string lastUsed_;  // the folder of the last path picked in this run, kept in memory only
};

}  // namespace sorvia

#pragma once

#include <functional>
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
  std::string folder;       // a default path with a folder starts there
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

class DialogService : public bridge::Service {
 public:
  DialogService(FileScope& scope, FileDialogs& dialogs) : scope_(scope), dialogs_(dialogs) {}
  std::string_view name() const override { return "dialog"; }
  bool handle(std::string_view command, const bridge::Call& call, const bridge::Respond& respond) override;

 private:
  FileScope& scope_;
  FileDialogs& dialogs_;
};

}  // namespace sorvia

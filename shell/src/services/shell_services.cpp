#include "shell_services.h"

#include <glib.h>

#include "autosave_service.h"
#include "builtin_services.h"
#include "clipboard_service.h"
#include "credential_service.h"
#include "dialog_service.h"
#include "fs_service.h"
#include "history_service.h"
#include "picture_store.h"
#include "product.h"
#include "runtime/data_folder.h"
#include "stale_temporaries.h"

namespace sorvia {

namespace {

std::string recordFile() { return dataFolderPath() + "/autosave-record.json"; }
std::string historyFolder() { return dataFolderPath() + "/history"; }

// The record and every list: the files whose pictures are kept.
std::vector<std::string> keptFiles() {
  std::vector<std::string> files{recordFile()};
  GDir* dir = g_dir_open(historyFolder().c_str(), 0, nullptr);
  if (dir == nullptr) return files;
  while (const gchar* name = g_dir_read_name(dir)) {
    if (isHistoryListName(name)) files.push_back(historyFolder() + "/" + name);
  }
  g_dir_close(dir);
  return files;
}

}  // namespace

void registerShellServices(AppBuilder& builder) {
  // The record's and the lists' pictures, each kept once.
  auto pictures = std::make_shared<PictureStore>(dataFolderPath() + "/pictures");
  builder
      .registerService(
          "window",
          [](AppRuntime&) { return std::make_unique<WindowService>(std::string(config::kMainWindow.title)); })
      .registerService("app",
                       [](AppRuntime&) {
                         return std::make_unique<AppService>(std::string(config::kProductName),
                                                             std::string(config::kVersionText),
                                                             std::string(config::kIdentifier));
                       })
      .registerService("fs", [](AppRuntime& r) { return std::make_unique<FsService>(r.scope, r.pool); })
      .registerService(
          "dialog",
          [](AppRuntime& r) { return std::make_unique<DialogService>(r.scope, r.dialogs, g_get_home_dir()); })
      .registerService("credentials",
                       [](AppRuntime& r) { return std::make_unique<CredentialService>(r.secrets, r.serial); })
      .registerService(
          "clipboard",
          [](AppRuntime& r) { return std::make_unique<ClipboardService>(r.clipboard, r.pasteGate); })
      .registerService("autosave",
                       [pictures](AppRuntime& r) {
                         // Beside the web view's own storage, under a name of this program's choosing.
                         return std::make_unique<AutosaveService>(recordFile(), r.beforeExit, std::cerr,
                                                                  pictures);
                       })
      .registerService("history",
                       [pictures](AppRuntime& r) {
                         // Behind the same worker as the crash copy, so the exit waits for the last snapshot
                         // too.
                         return std::make_unique<HistoryService>(historyFolder(), r.beforeExit, std::cerr,
                                                                 pictures);
                       })
      .registerService("pictures", [pictures](AppRuntime& r) {
        // First on the worker: what the record and the lists refer to, then the pictures none of them does.
        r.beforeExit([pictures] {
          pictures->scan(keptFiles());
          pictures->collect();
        });
        return std::make_unique<PictureService>(pictures, r.beforeExit);
      });
}

}  // namespace sorvia

#include "shell_services.h"

#include <glib.h>

#include "autosave_service.h"
#include "builtin_services.h"
#include "clipboard_service.h"
#include "credential_service.h"
#include "dialog_service.h"
#include "fs_service.h"
#include "history_service.h"
#include "product.h"
#include "runtime/data_folder.h"

namespace sorvia {

void registerShellServices(AppBuilder& builder) {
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
                       [](AppRuntime& r) {
                         // Beside the web view's own storage, under a name of this program's choosing.
                         return std::make_unique<AutosaveService>(dataFolderPath() + "/autosave-record.json",
                                                                  r.beforeExit);
                       })
      .registerService("history", [](AppRuntime& r) {
        // Behind the same worker as the crash copy, so the exit waits for the last snapshot too.
        return std::make_unique<HistoryService>(dataFolderPath() + "/history", r.beforeExit);
      });
}

}  // namespace sorvia

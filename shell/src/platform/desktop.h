#pragma once

#include <functional>
#include <optional>
#include <string>

#include "bridge/call.h"
#include "platform/webview_interface.h"
#include "services/clipboard_service.h"
#include "services/credential_service.h"
#include "services/dialog_service.h"

namespace sorvia::platform {

// The desktop the application is composed on: its event loop, native dialogs, secret storage, worker
// threads, and the window with its web view. platform/gtk implements it; nothing above names GTK.
class Desktop {
 public:
  virtual ~Desktop() = default;
  virtual FileDialogs& dialogs() = 0;
  virtual SecretStore& secrets() = 0;
  virtual Clipboard& clipboard() = 0;
  // The worker pool, created on first use.
  virtual bridge::Executor workers() = 0;
  // One worker that runs its jobs in the order given.
  virtual bridge::Executor serialWorker() = 0;
  // Runs `job` on the main loop: at once when called there, else queued from any thread.
  virtual void onMainThread(std::function<void()> job) = 0;
  // Loads the web-view runtime; the reason when it cannot be loaded.
  virtual std::optional<std::string> loadWebview() = 0;
  // The modal error dialog about a missing web-view runtime; returns when it is closed.
  virtual void showMissingRuntimeDialog() = 0;
  // Writes a warning into the console of the page the window now shows.
  virtual void warnInPage(const std::string& text) = 0;
  // Creates the window with its web view and starts loading the page; the reason on failure.
  virtual std::optional<std::string> createWindow(const WebviewSpec& spec, WebviewHost& host) = 0;
  // Runs `firstPass` once the loop is ready, then the loop until `quit`.
  virtual void run(std::function<void()> firstPass) = 0;
  virtual void quit() = 0;
};

}  // namespace sorvia::platform

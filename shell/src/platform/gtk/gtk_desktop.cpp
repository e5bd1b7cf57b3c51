/*
 * Implements Desktop on GTK 3. openGtkDesktop picks the input module, opens the display and starts
 * following the color scheme, then hands out a GtkDesktop owning the dialogs, secret store and
 * clipboard reader. The web view comes from a module loaded from beside the executable:
 * loadWebview must succeed before createWindow, which also gives the dialogs their parent window.
 * run queues the first pass and then blocks in gtk_main until quit.
 */
#include "gtk_desktop.h"

#include <dlfcn.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <climits>

#include "clipboard_gtk.h"
#include "color_scheme_gtk.h"
#include "file_dialogs_gtk.h"
#include "input_module_gtk.h"
#include "missing_runtime_dialog.h"
#include "platform/gtk/webview_module.h"
#include "secret_store_libsecret.h"
#include "worker_pool.h"

namespace sorvia::platform {

namespace {

std::string executableFolder() {
  char buf[PATH_MAX];
  // readlink adds no terminator, so n is used as the length; on failure "." is returned.
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  std::string path(buf, static_cast<std::size_t>(n));
  // Cuts at the last slash: "/opt/app/shell" gives "/opt/app".
  return path.substr(0, path.rfind('/'));
}

// The web-view runtime lives in a module beside the executable so that its absence can be reported.
WebviewModule* loadWebviewModule(std::string& error) {
  const std::string path = executableFolder() + "/" + kModuleFileName;
  // RTLD_NOW resolves every symbol at load, so a missing runtime library shows up here as dlerror
  // text instead of later.
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    error = ::dlerror();
    return nullptr;
  }
  auto entry = reinterpret_cast<ModuleEntry>(::dlsym(handle, kModuleEntryName));
  if (!entry) {
    error = std::string("the web-view module has no entry point: ") + kModuleFileName;
    return nullptr;
  }
  return entry();
}

class GtkDesktop : public Desktop {
 public:
  FileDialogs& dialogs() override { return dialogs_; }
  SecretStore& secrets() override { return secrets_; }
  Clipboard& clipboard() override { return clipboard_; }
  bridge::Executor workers() override { return workerPool(); }
  bridge::Executor serialWorker() override { return platform::serialWorker(); }
  void onMainThread(std::function<void()> job) override { platform::onMainThread(std::move(job)); }

  std::optional<std::string> loadWebview() override {
    std::string error;
    module_ = loadWebviewModule(error);
    if (!module_) return error;
    return std::nullopt;
  }

  void showMissingRuntimeDialog() override { platform::showMissingRuntimeDialog(); }

  void warnInPage(const std::string& text) override {
    if (module_) module_->warnInPage(text);
  }

  std::optional<std::string> createWindow(const WebviewSpec& spec, WebviewHost& host) override {
    if (!module_) return std::string("the web-view runtime is not loaded");
    WebviewSpec withPort = spec;
    // The port extension folder also sits beside the executable; the caller's spec is copied so it
    // stays unchanged.
    withPort.portExtensionDirectory = executableFolder() + "/" + kPortExtensionFolder;
    std::string error;
    GtkWidget* window = module_->createWindow(withPort, host, error);
    if (!window) return error;
    // From here on the open, save and message dialogs are made with this window as parent.
    dialogs_.setParent(GTK_WINDOW(window));
    return std::nullopt;
  }

  void run(std::function<void()> firstPass) override {
    auto* pass = new std::function<void()>(std::move(firstPass));
    // High priority runs the first pass before ordinary events once gtk_main starts; the destroy
    // notifier frees the heap copy after the source is removed.
    g_idle_add_full(
        G_PRIORITY_HIGH,
        [](gpointer data) -> gboolean {
          (*static_cast<std::function<void()>*>(data))();
          return G_SOURCE_REMOVE;
        },
        pass, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
    gtk_main();
  }

  void quit() override { gtk_main_quit(); }

 private:
  GtkFileDialogs dialogs_;
  LibsecretStore secrets_;
  GtkClipboardReader clipboard_;
  WebviewModule* module_ = nullptr;
};

}  // namespace

std::unique_ptr<Desktop> openGtkDesktop(std::string& error) {
  // GTK reads GTK_IM_MODULE while it initialises, so the variable has to be set before
  // gtk_init_check.
  chooseInputModuleBeforeGtk();
  if (!gtk_init_check(nullptr, nullptr)) {
    error = "cannot open the display (is DISPLAY set?)";
    return nullptr;
  }
  // Comes after gtk_init_check because it writes to the default GtkSettings.
  followDesktopColorScheme();
  return std::make_unique<GtkDesktop>();
}

}  // namespace sorvia::platform

/*
 * Runs the GTK application. It loads the web-view module that sits beside the executable, builds
 * the Application host with its services and dispatcher, and creates the window on the main loop's
 * first pass. Bridge frames from the web view reach onMessage, which parses and dispatches them;
 * each reply is rendered on the thread that answered and handed back through onMainThread. Closing
 * the window ends gtk_main, after which the process flushes its output and exits at once.
 */
#include "application.h"

#include <dlfcn.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "assets/scheme_handler.h"
#include "bridge/bridge_script.h"
#include "bridge/dispatcher.h"
#include "bridge/envelope.h"
#include "file_dialogs_gtk.h"
#include "missing_runtime_dialog.h"
#include "platform/webview_module.h"
#include "random/random_source.h"
#include "runtime/fatal.h"
#include "secret_store_libsecret.h"
#include "worker_pool.h"

namespace sorvia::platform {

namespace {

std::string executableFolder() {
  char buf[PATH_MAX];
  // readlink adds no terminating NUL, so the string is built from the returned length; a failure
  // falls back to the current folder. "/opt/x/bin/app" gives "/opt/x/bin".
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  std::string path(buf, static_cast<std::size_t>(n));
  return path.substr(0, path.rfind('/'));
}

// The web-view runtime lives in a module beside the executable so that its absence can be reported.
WebviewModule* loadWebviewModule(std::string& error) {
  const std::string path = executableFolder() + "/" + kModuleFileName;
  // RTLD_NOW resolves every symbol at load time, so a missing dependency fails here with dlerror's
  // text rather than on first use.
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

std::string originOf(const std::string& address) {
  const auto scheme = address.find("://");
  if (scheme == std::string::npos) return {};
  const auto end = address.find_first_of("/?#", scheme + 3);
  return address.substr(0, end);
}

class Application : public WebviewHost {
 public:
  // Members are built in declaration order, not list order: context_ comes before scheme_, and
  // scope_, dialogs_ and secrets_ come before runtime_, which takes them. Reordering the fields
  // would hand over objects not yet built.
  Application(StartupContext context, const AppBuilder& builder)
      : context_(std::move(context)),
        builder_(builder),
        scheme_(*context_.assets, context_.configuration.contentSecurityPolicy, assets::kAppOrigin,
                randomU64),
        runtime_{scope_, dialogs_, secrets_, workerPool(), serialWorker()},
        dispatcher_(builder.invokeKey(), std::string(assets::kAppOrigin), services_, std::cerr) {
    builder_.buildServices(runtime_, services_);
  }

  // A load failure only records its text here; setup reports it once the loop runs, where the
  // dialog can be shown.
  void loadRuntime() { module_ = loadWebviewModule(moduleError_); }

  // The loop's first pass: create the configured window, the table's setup step, then the setup hook.
  void setup() {
    if (!module_) {
      showMissingRuntimeDialog();
      std::cerr << "sorvia: " << moduleError_ << "\n";
      fatal("main", "Failed to setup app: the WebKitGTK runtime could not be loaded");
    }
    // Only the first configured window is created, so the configuration must list at least one.
    const auto& window = context_.configuration.windows[0];
    // A window url of "index.html" starts at kAppOrigin followed by "/index.html"; the bridge
    // script is injected before the alert override.
    WebviewSpec spec{
        .window = window,
        .scheme = std::string(assets::kScheme),
        .appOrigin = std::string(assets::kAppOrigin),
        .startUrl = std::string(assets::kAppOrigin) + "/" + std::string(window.url),
        .userScripts = {builder_.bridgeScript(), bridge::alertOverrideScript()},
        .channelName = std::string(bridge::kChannelName),
        .dataDirectory =
            std::string(g_get_user_data_dir()) + "/" + std::string(context_.configuration.identifier),
        .cacheDirectory =
            std::string(g_get_user_cache_dir()) + "/" + std::string(context_.configuration.identifier),
        .automation = automationRequested(),
        .appName = std::string(context_.configuration.product.name),
        .appVersion = context_.configuration.product.version,
    };
    std::string error;
    GtkWidget* created = module_->createWindow(spec, *this, error);
    if (!created) fatal("main", "Failed to setup app: " + error);
    dialogs_.setParent(GTK_WINDOW(created));
    context_.assets->setup();
    // setup() yields a step that is run at once; any failure text it returns is fatal.
    if (auto failed = builder_.setup()()) fatal("main", "Failed to setup app: " + *failed);
  }

  assets::SchemeAnswer answerScheme(const std::string& address) override { return scheme_.answer(address); }

  void onMessage(const std::string& frame, const std::string& pageAddress,
                 std::function<void(const std::string&)> reply) override {
    auto call = bridge::parseEnvelope(frame);
    // A frame that cannot be parsed has no key to check, so like a wrong key it is logged and
    // never answered.
    if (!call) {
      std::cerr << "sorvia: rejected a bridge call with an invalid invoke key" << std::endl;
      return;
    }
    call->origin = originOf(pageAddress);
    call->windowLabel = std::string(context_.configuration.windows[0].label);
    // The result is ignored: for a wrong key the dispatcher logs the call and reply is never
    // called.
    dispatcher_.dispatch(*call, [reply = std::move(reply)](bridge::Reply r) {
      // Rendered where the work ran; only the hand-over happens on the main loop.
      auto text = std::make_shared<std::string>(bridge::renderReply(r));
      onMainThread([reply, text] { reply(*text); });
    });
  }

  void onClosed() override { gtk_main_quit(); }
  void onFatal(const std::string& message) override { fatal("main", message); }

 private:
  static bool automationRequested() {
    const char* v = std::getenv("SORVIA_AUTOMATION");
    // Only the exact text "true" turns automation on.
    return v && std::string(v) == "true";
  }

  StartupContext context_;
  const AppBuilder& builder_;
  assets::SchemeHandler scheme_;
  FileScope scope_;
  GtkFileDialogs dialogs_;
  LibsecretStore secrets_;
  AppRuntime runtime_;
  bridge::ServiceList services_;
  bridge::Dispatcher dispatcher_;
  WebviewModule* module_ = nullptr;
  std::string moduleError_;
};

}  // namespace

void runApplication(StartupContext context, const AppBuilder& builder) {
  // No argument reaches GTK: the program reads none.
  if (!gtk_init_check(nullptr, nullptr)) {
    fatal("main", "running the application failed: cannot open the display (is DISPLAY set?)");
  }
  // Built inside the try, so an exception from building the services ends the run through fatal.
  std::unique_ptr<Application> app;
  try {
    app = std::make_unique<Application>(std::move(context), builder);
    app->loadRuntime();
  } catch (const std::exception& e) {
    fatal("main", std::string("running the application failed: ") + e.what());
  }
  // At G_PRIORITY_HIGH, setup runs on the loop's first pass ahead of default-priority events, and
  // only once, since it returns G_SOURCE_REMOVE; app outlives the loop, so the raw pointer stays
  // valid.
  g_idle_add_full(
      G_PRIORITY_HIGH,
      [](gpointer data) -> gboolean {
        try {
          static_cast<Application*>(data)->setup();
        } catch (const std::exception& e) {
          fatal("main", std::string("Failed to setup app: ") + e.what());
        }
        return G_SOURCE_REMOVE;
      },
      app.get(), nullptr);
  gtk_main();
  std::fflush(stdout);
  std::fflush(stderr);
  // _Exit runs no destructors or atexit handlers and flushes no streams, hence the flushes above;
  // the application is never destroyed.
  std::_Exit(0);
}

}  // namespace sorvia::platform

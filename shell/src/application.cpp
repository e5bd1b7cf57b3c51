/*
 * Wires the startup context, the builder and the desktop into one window host. The constructor
 * builds the scheme handler, the runtime the services need, the dispatcher and the channel, then
 * the services. setup() must run before the window exists. The desktop then calls the overrides to
 * answer page requests and bridge calls, and to report paste keys, page reloads, closing and fatal
 * errors.
 */
#include "application.h"

#include <glib.h>

#include <cstdlib>
#include <iostream>

#include "bridge/bridge_script.h"
#include "random/random_source.h"
#include "runtime/data_folder.h"
#include "runtime/fatal.h"

namespace sorvia {

namespace {

bool automationRequested() {
  const char* v = std::getenv("SORVIA_AUTOMATION");
  // Only the exact value "true" turns automation on.
  return v && std::string(v) == "true";
}

}  // namespace

Application::Application(StartupContext context, const AppBuilder& builder, platform::Desktop& desktop)
    : context_(std::move(context)),
      builder_(builder),
      desktop_(desktop),
      scheme_(*context_.assets, context_.configuration.contentSecurityPolicy, assets::kAppOrigin, randomU64),
      runtime_{scope_,
               desktop.dialogs(),
               desktop.secrets(),
               desktop.clipboard(),
               pasteGate_,
               desktop.workers(),
               desktop.serialWorker(),
               [this](std::function<void()> job) { beforeExit_.post(std::move(job)); }},
      dispatcher_(builder.invokeKey(), std::string(assets::kAppOrigin), services_, std::cerr),
      channel_(
          dispatcher_, std::string(context_.configuration.windows[0].label),
          [&desktop](std::function<void()> job) { desktop.onMainThread(std::move(job)); },
          [&desktop](const std::string& warning) { desktop.warnInPage(warning); }) {
  // Runs in the body, once every member the runtime and the dispatcher refer to has been built.
  builder_.buildServices(runtime_, services_);
  // A load failure is only stored here; setup() reports it once the loop runs.
  missingRuntime_ = desktop_.loadWebview();
}

platform::WebviewSpec Application::webviewSpec() const {
  const auto& window = context_.configuration.windows[0];
  const std::string identifier(context_.configuration.identifier);
  return platform::WebviewSpec{
      .window = window,
      .scheme = std::string(assets::kScheme),
      .appOrigin = std::string(assets::kAppOrigin),
      .startUrl = std::string(assets::kAppOrigin) + "/" + std::string(window.url),
      .userScripts = {builder_.bridgeScript(), bridge::alertOverrideScript()},
      .channelName = std::string(bridge::kChannelName),
      .portExtensionDirectory = {},  // where the desktop keeps it
      .dataDirectory = dataFolderPath(),
      .cacheDirectory = std::string(g_get_user_cache_dir()) + "/" + identifier,
      .automation = automationRequested(),
      .appName = std::string(context_.configuration.product.name),
      .appVersion = context_.configuration.product.version,
  };
}

// The order matters: the runtime check comes before any window, and the asset table and the
// builder's step run only after the window was created.
void Application::setup() {
  if (missingRuntime_) {
    desktop_.showMissingRuntimeDialog();
    std::cerr << "sorvia: " << *missingRuntime_ << "\n";
    fatal("main", "Failed to setup app: the WebKitGTK runtime could not be loaded");
  }
  if (auto failed = desktop_.createWindow(webviewSpec(), *this))
    fatal("main", "Failed to setup app: " + *failed);
  context_.assets->setup();
  if (auto failed = builder_.setup()()) fatal("main", "Failed to setup app: " + *failed);
}

assets::SchemeAnswer Application::answerScheme(const std::string& address) { return scheme_.answer(address); }

void Application::onMessage(const std::string& frame, const std::string& pageAddress,
                            std::function<void(const std::string&)> reply) {
  // Replies go back through the callback the desktop supplied.
  channel_.receive(frame, pageAddress, std::move(reply));
}

void Application::onPortCall(bridge::PortCall call, const std::string& pageAddress,
                             std::function<void(bridge::PortReply)> finish) {
  channel_.receive(std::move(call), pageAddress, std::move(finish));
}

void Application::onPasteKey() { pasteGate_.pressed(); }
void Application::onPageReplaced() { channel_.pageReplaced(); }
void Application::onClosed() {
  // The page's last autosave arrived before its window went; it reaches the disk before the process ends.
  beforeExit_.finish();
  desktop_.quit();
}
void Application::onFatal(const std::string& message) { fatal("main", message); }

}  // namespace sorvia

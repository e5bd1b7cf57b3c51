#include "run.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>

#include "app_builder.h"
#include "application.h"
#include "assets/asset_table.h"
#include "platform/gtk/gtk_desktop.h"
#include "runtime/data_folder.h"
#include "runtime/fatal.h"
#include "services/shell_services.h"
#include "startup_context.h"

namespace sorvia {

namespace {

std::optional<std::string> setupHook() { return std::nullopt; }

// Composes the application on the GTK desktop and runs it. Ends the process: 0 when the window has been
// closed, 101 on any failure before it exists.
[[noreturn]] void runApplication(StartupContext context, const AppBuilder& builder) {
  std::string error;
  auto desktop = platform::openGtkDesktop(error);
  if (!desktop) fatal("main", "running the application failed: " + error);
  // Private modes and the sweep of killed writes' temporaries, before the web view or a service writes
  // there. It assumes no other instance writes in the data folder: it belongs after that is ensured.
  prepareDataFolder();
  std::unique_ptr<Application> app;
  try {
    app = std::make_unique<Application>(std::move(context), builder, *desktop);
  } catch (const std::exception& e) {
    fatal("main", std::string("running the application failed: ") + e.what());
  }
  desktop->run([&app] {
    try {
      app->setup();
    } catch (const std::exception& e) {
      fatal("main", std::string("Failed to setup app: ") + e.what());
    }
  });
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(0);
}

}  // namespace

void run() {
  std::set_terminate([] {
    std::string what = "unknown failure";
    if (auto e = std::current_exception()) {
      try {
        std::rethrow_exception(e);
      } catch (const std::exception& x) {
        what = x.what();
      } catch (...) {
      }
    }
    fatal("main", what);
  });
  AppBuilder builder;
  registerShellServices(builder);
  builder.setSetup(setupHook);
  const auto& descriptor = assets::embeddedAssets();
  auto context = buildStartupContextOnThread(descriptor, kContextThreadStack);
  runApplication(std::move(context), builder);
}

}  // namespace sorvia

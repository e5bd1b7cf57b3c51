#include "run.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>

#include "app_builder.h"
#include "application.h"
#include "assets/asset_table.h"
#include "platform/gtk/gtk_desktop.h"
#include "platform/gtk/single_instance_gtk.h"
#include "runtime/data_folder.h"
#include "runtime/fatal.h"
#include "runtime/single_instance.h"
#include "services/shell_services.h"
#include "startup_context.h"

namespace sorvia {

namespace {

std::optional<std::string> setupHook() { return std::nullopt; }

// Takes the data folder for this process. While another program holds it, that one presents its window and
// this one ends (code 0), or, when it does not answer, this one says so and ends (code 1): two programs on
// one folder would overwrite each other's crash copy. Nothing is written in a folder another holds.
std::optional<InstanceLock> claimDataFolderOrEnd() {
  const std::string folder = dataFolderPath();
  auto claim = claimDataFolder(folder);
  if (claim.heldByAnother) {
    const char* startupId = std::getenv("DESKTOP_STARTUP_ID");
    if (askHolderToPresent(folder, startupId ? startupId : "", kHolderAnswerBudget)) std::_Exit(0);
    std::fprintf(stderr, "sorvia: the program that uses %s does not answer\n", folder.c_str());
    platform::showHolderNotAnsweringDialog(folder);
    std::_Exit(1);
  }
  if (!claim.error.empty()) std::fprintf(stderr, "sorvia: %s\n", claim.error.c_str());
  return std::move(claim.lock);
}

// Composes the application on the GTK desktop and runs it. Ends the process: 0 when the window has been
// closed, 101 on any failure before it exists.
[[noreturn]] void runApplication(StartupContext context, const AppBuilder& builder) {
  std::string error;
  auto desktop = platform::openGtkDesktop(error);
  if (!desktop) fatal("main", "running the application failed: " + error);
  const auto instance = claimDataFolderOrEnd();
  // The data folder is ours from here: nothing before this point writes in it. Its modes and the sweep of
  // killed writes' temporaries come before the web view or a service touches it.
  prepareDataFolder();
  if (instance && instance->listener() >= 0) platform::answerPresentRequestsOnLoop(instance->listener());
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

#include "run.h"

#include <exception>
#include <optional>

#include "app_builder.h"
#include "assets/asset_table.h"
#include "platform/gtk/application.h"
#include "runtime/fatal.h"
#include "services/fs_service.h"
#include "startup_context.h"

namespace sorvia {

namespace {

std::optional<std::string> setupHook() { return std::nullopt; }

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
  builder.registerService("fs", [](AppRuntime& r) { return std::make_unique<FsService>(r.scope, r.pool); });
  builder.registerService("dialog",
                          [](AppRuntime& r) { return std::make_unique<DialogService>(r.scope, r.dialogs); });
  builder.setSetup(setupHook);
  const auto& descriptor = assets::embeddedAssets();
  auto context = buildStartupContextOnThread(descriptor, kContextThreadStack);
  platform::runApplication(std::move(context), builder);
}

}  // namespace sorvia

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridge/call.h"
#include "bridge/file_scope.h"
#include "bridge/service_list.h"
#include "services/clipboard_service.h"
#include "services/credential_service.h"
#include "services/dialog_service.h"

namespace sorvia {

// What the registered services are built on once the application exists.
struct AppRuntime {
  FileScope& scope;
  FileDialogs& dialogs;
  SecretStore& secrets;
  Clipboard& clipboard;
  PasteGate& pasteGate;         // opened by the paste keys pressed in the window
  bridge::Executor pool;        // the worker pool, for blocking work
  bridge::Executor serial;      // one worker that keeps the order of what it is given
  bridge::Executor beforeExit;  // keeps the order too; the window's closing waits for what it was given
};

using ServiceFactory = std::function<std::unique_ptr<bridge::Service>(AppRuntime&)>;
using SetupStep = std::function<std::optional<std::string>()>;  // an error text, or nullopt for success

class AppBuilder {
 public:
  // Draws this run's invoke key and prepares the bridge script.
  AppBuilder();

  AppBuilder& registerService(std::string name, ServiceFactory factory);
  AppBuilder& setSetup(SetupStep step);

  const std::string& invokeKey() const { return invokeKey_; }
  const std::string& bridgeScript() const { return bridgeScript_; }
  std::vector<std::string> serviceNames() const;
  const SetupStep& setup() const { return setup_; }

  // Builds the registered services in registration order.
  void buildServices(AppRuntime& runtime, bridge::ServiceList& out) const;

 private:
  std::string invokeKey_;
  std::string bridgeScript_;
  std::vector<std::pair<std::string, ServiceFactory>> services_;
  SetupStep setup_;
};

}  // namespace sorvia

#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app_builder.h"
#include "assets/scheme_handler.h"
#include "bridge/channel.h"
#include "bridge/dispatcher.h"
#include "bridge/file_scope.h"
#include "bridge/service_list.h"
#include "platform/desktop.h"
#include "services/ordered_worker.h"
#include "startup_context.h"

namespace sorvia {

// The application composed from the startup context, the builder's services and a desktop: the page
// scheme, the bridge channel with its dispatcher, and the window "main" created on the loop's first pass.
class Application : public platform::WebviewHost {
 public:
  Application(StartupContext context, const AppBuilder& builder, platform::Desktop& desktop);

  // The loop's first pass: creates the configured window, runs the table's setup step, then the setup hook.
  // Ends the process with code 101 on any failure.
  void setup();

  assets::SchemeAnswer answerScheme(const std::string& address) override;
  void onMessage(const std::string& frame, const std::string& pageAddress,
                 std::function<void(const std::string&)> reply) override;
  void onPortCall(bridge::PortCall call, const std::string& pageAddress,
                  std::function<void(bridge::PortReply)> finish) override;
  void onPasteKey() override;
  void onPageReplaced() override;
  void onClosed() override;
  void onFatal(const std::string& message) override;

 private:
  platform::WebviewSpec webviewSpec() const;

  StartupContext context_;
  const AppBuilder& builder_;
  platform::Desktop& desktop_;
  assets::SchemeHandler scheme_;
  FileScope scope_;
  PasteGate pasteGate_;
  AppRuntime runtime_;
  bridge::ServiceList services_;
  bridge::Dispatcher dispatcher_;
  bridge::Channel channel_;
  std::optional<std::string> missingRuntime_;
  // Last, so it is gone (its jobs run) before the channel its replies go through.
  OrderedWorker beforeExit_;
};

}  // namespace sorvia

/*
 * Collects named service factories and a setup step before the application exists, and builds the
 * services once a runtime is supplied; the invoke key and the bridge script are fixed at
 * construction.
 */
#include "app_builder.h"

#include <algorithm>

#include "assets/scheme_handler.h"
#include "bridge/bridge_script.h"
#include "random/random_source.h"

namespace sorvia {

AppBuilder::AppBuilder()
    : invokeKey_(newInvokeKey()),
      bridgeScript_(bridge::bridgeScript(invokeKey_, assets::kAppOrigin)),
      setup_([] { return std::nullopt; }) {}

AppBuilder& AppBuilder::registerService(std::string name, ServiceFactory factory) {
  // A repeated name drops the earlier factory, so the new one moves to the end of the build order.
  std::erase_if(services_, [&](const auto& s) { return s.first == name; });
  services_.emplace_back(std::move(name), std::move(factory));
  return *this;
}

AppBuilder& AppBuilder::setSetup(SetupStep step) {
  setup_ = std::move(step);
  return *this;
}

std::vector<std::string> AppBuilder::serviceNames() const {
  std::vector<std::string> out;
  for (const auto& s : services_) out.push_back(s.first);
  return out;
}

void AppBuilder::buildServices(AppRuntime& runtime, bridge::ServiceList& out) const {
  for (const auto& [name, factory] : services_) {
    // A factory that returns null adds nothing.
    if (auto service = factory(runtime)) out.add(std::move(service));
  }
}

}  // namespace sorvia

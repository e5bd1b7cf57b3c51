#pragma once

#include <functional>
#include <memory>
#include <string>

#include "assets/asset_table.h"
#include "product.h"

namespace sorvia {

// Everything the application is built from, made once on the context thread and never changed afterwards.
struct StartupContext {
  config::Configuration configuration;
  std::unique_ptr<assets::AssetTable> assets;
};

StartupContext buildStartupContext(const assets::AssetTableDescriptor& descriptor);

// Runs `buildStartupContext` on a thread of its own with a stack of exactly `stackBytes`, waiting for it.
// Ends the process with the fatal texts of start-up when the thread cannot start or the build fails.
using ContextBuilder = std::function<StartupContext(const assets::AssetTableDescriptor&)>;
StartupContext buildStartupContextOnThread(const assets::AssetTableDescriptor& descriptor,
                                           std::size_t stackBytes,
                                           const ContextBuilder& build = buildStartupContext);

// The program's data folder ($XDG_DATA_HOME/<identifier>): the web view's storage and what the shell keeps
// for the page.
std::string userDataFolder();

inline constexpr std::size_t kContextThreadStack = 8u * 1024u * 1024u;

}  // namespace sorvia

#pragma once

#include <functional>
#include <string>
#include <vector>

#include "assets/scheme_handler.h"
#include "bridge/envelope.h"
#include "product.h"

namespace sorvia::platform {

// What the window "main" and its web view are made from.
struct WebviewSpec {
  config::WindowConfig window;
  std::string scheme;                    // "sorvia"
  std::string appOrigin;                 // "sorvia://app.localhost"
  std::string startUrl;                  // the origin + "/" + the window's url
  std::vector<std::string> userScripts;  // injected at document start, top frame, own origin only
  std::string channelName;
  std::string portExtensionDirectory;  // the web-process extension of the bytes port, alone in its folder
  std::string dataDirectory;
  std::string cacheDirectory;
  bool automation = false;
  std::string appName;
  config::SemVer appVersion;
};

// What the application offers the web view; every method is called on the main thread.
class WebviewHost {
 public:
  virtual ~WebviewHost() = default;
  virtual assets::SchemeAnswer answerScheme(const std::string& address) = 0;
  // `reply` must be called at most once, on the main thread; dropping it unanswered is allowed.
  virtual void onMessage(const std::string& frame, const std::string& pageAddress,
                         std::function<void(const std::string&)> reply) = 0;
  // A bridge call through the bytes port; `finish` is called exactly once, on the main thread.
  virtual void onPortCall(bridge::PortCall call, const std::string& pageAddress,
                          std::function<void(bridge::PortReply)> finish) = 0;
  // The user pressed a paste key (Ctrl+V, Shift+Insert) in the web view, before the page sees it.
  virtual void onPasteKey() = 0;
  // A new page document replaced the one shown before (the first load, a reload, the page left on close).
  virtual void onPageReplaced() = 0;
  // The window is gone: the program ends with exit code 0.
  virtual void onClosed() = 0;
  // The page could not be shown at all; the program ends with code 101.
  virtual void onFatal(const std::string& message) = 0;
};

}  // namespace sorvia::platform

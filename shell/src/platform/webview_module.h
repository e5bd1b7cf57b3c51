#pragma once

// The seam between the executable and the private web-view module. Both are built from this tree with the
// same compiler, so C++ types may cross it; only the entry point has C linkage for dlsym.

#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <vector>

#include "assets/scheme_handler.h"
#include "product.h"

namespace sorvia::platform {

struct WebviewSpec {
  config::WindowConfig window;
  std::string scheme;                    // "sorvia"
  std::string appOrigin;                 // "sorvia://app.localhost"
  std::string startUrl;                  // the origin + "/" + the window's url
  std::vector<std::string> userScripts;  // injected at document start, top frame, own origin only
  std::string channelName;
  std::string dataDirectory;
  std::string cacheDirectory;
  bool automation = false;
  std::string appName;
  config::SemVer appVersion;
};

// What the executable offers the web view; every method is called on the main thread.
class WebviewHost {
 public:
  virtual ~WebviewHost() = default;
  virtual assets::SchemeAnswer answerScheme(const std::string& address) = 0;
  // `reply` must be called at most once, on the main thread; dropping it unanswered is allowed.
  virtual void onMessage(const std::string& frame, const std::string& pageAddress,
                         std::function<void(const std::string&)> reply) = 0;
  // The window is gone: the program ends with exit code 0.
  virtual void onClosed() = 0;
  // The page could not be shown at all; the program ends with code 101.
  virtual void onFatal(const std::string& message) = 0;
};

class WebviewModule {
 public:
  virtual ~WebviewModule() = default;
  // Creates the window "main" with its web view and starts loading the page; nullptr with `error` set on
  // failure. The window keeps its title for its whole life.
  virtual GtkWidget* createWindow(const WebviewSpec& spec, WebviewHost& host, std::string& error) = 0;
  virtual const char* runtimeVersion() const = 0;
};

using ModuleEntry = WebviewModule* (*)();
inline constexpr const char* kModuleEntryName = "sorvia_webview_module";
inline constexpr const char* kModuleFileName = "libsorvia-webview.so";

}  // namespace sorvia::platform

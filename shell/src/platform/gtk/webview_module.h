#pragma once

// The seam between the GTK desktop and the private web-view module. Both are built from this tree with the
// same compiler, so C++ types may cross it; only the entry point has C linkage for dlsym.

#include <gtk/gtk.h>

#include <string>

#include "platform/webview_interface.h"

namespace sorvia::platform {

class WebviewModule {
 public:
  virtual ~WebviewModule() = default;
  // Creates the window "main" with its web view and starts loading the page; nullptr with `error` set on
  // failure. The window keeps its title for its whole life.
  virtual GtkWidget* createWindow(const WebviewSpec& spec, WebviewHost& host, std::string& error) = 0;
  // Writes `text` as a warning into the console of the page now shown; nothing before the window exists.
  virtual void warnInPage(const std::string& text) = 0;
  virtual const char* runtimeVersion() const = 0;
};

using ModuleEntry = WebviewModule* (*)();
inline constexpr const char* kModuleEntryName = "sorvia_webview_module";
inline constexpr const char* kModuleFileName = "libsorvia-webview.so";
// Beside the executable: the folder holding only the web-process extension of the bytes port.
inline constexpr const char* kPortExtensionFolder = "webext";

}  // namespace sorvia::platform

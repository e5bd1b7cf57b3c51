#pragma once

#include <webkit2/webkit2.h>

#include <vector>

namespace sorvia::platform {

struct MenuEntry {
  WebKitContextMenuAction action;
  bool separator = false;
};

// Which entries of the web view's own context menu stay, by index: the editing items and a few harmless
// copies, never navigation or reload (a reload would drop every tab unasked). Separators stay only between
// kept items. Empty when nothing is left, and then no menu opens.
std::vector<std::size_t> keptMenuEntries(const std::vector<MenuEntry>& entries, bool devtools);

}  // namespace sorvia::platform

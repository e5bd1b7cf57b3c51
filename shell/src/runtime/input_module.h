#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace sorvia {

// What decides which input method module GTK loads, read before GTK starts.
struct InputModuleEnvironment {
  std::optional<std::string> imModule = {};        // GTK_IM_MODULE
  std::optional<std::string> xmodifiers = {};      // XMODIFIERS, e.g. "@im=ibus"
  std::optional<std::string> waylandDisplay = {};  // WAYLAND_DISPLAY
  std::optional<std::string> gdkBackend = {};      // GDK_BACKEND
};

// The module ids an immodules cache lists (GTK's own simple context is built in and always there).
std::set<std::string> inputModulesInCache(std::string_view cacheText);

// The module the program asks GTK for, or nothing to leave GTK's own choice. The web view stops painting
// once a field takes the focus under the X input method module, so on X11 the program picks, in place of
// it or of no choice: the framework XMODIFIERS names when its module is installed, else GTK's simple
// context (compose and dead keys still work there). A module the user named, other than that one, stays.
std::optional<std::string> chooseInputModule(const InputModuleEnvironment& env,
                                             const std::set<std::string>& installed);

inline constexpr const char* kSimpleInputModule = "gtk-im-context-simple";

}  // namespace sorvia

/*
 * Tests how the GTK input-method module cache is read and how a module is picked from the
 * environment. inputModulesInCache collects every context id the cache lists. chooseInputModule
 * weighs the requested module, the framework in xmodifiers and the Wayland fields against that
 * set. It returns a module name, or no value when it makes no choice.
 */
#include "runtime/input_module.h"

#include <gtest/gtest.h>

namespace sorvia {

namespace {

// Each entry is a quoted library path followed by one line per context it offers, whose first
// quoted field is the context id; the last library offers two contexts, so both ids count.
constexpr const char* kCache = R"cache(# GTK+ Input Method Modules file
# ModulesPath = /usr/lib/x86_64-linux-gnu/gtk-3.0/3.0.0/immodules
"/usr/lib/x86_64-linux-gnu/gtk-3.0/3.0.0/immodules/im-ibus.so" 
"ibus" "IBus (Intelligent Input Bus)" "ibus" "" "ja:ko:zh:*" 

"/usr/lib/x86_64-linux-gnu/gtk-3.0/3.0.0/immodules/im-xim.so" 
"xim" "X Input Method" "gtk30" "/usr/share/locale" "ko:ja:th:zh" 

"/usr/lib/x86_64-linux-gnu/gtk-3.0/3.0.0/immodules/im-fcitx5.so" 
"fcitx" "Fcitx5 (Flexible Input Method Framework5)" "fcitx5" "/usr/locale" "ja:ko:zh:*" 
"fcitx5" "Fcitx5 (Flexible Input Method Framework5)" "fcitx5" "/usr/locale" "ja:ko:zh:*" 
)cache";

}  // namespace

TEST(InputModule, TheCacheListsEveryContextId) {
  EXPECT_EQ(inputModulesInCache(kCache), (std::set<std::string>{"ibus", "xim", "fcitx", "fcitx5"}));
  // An empty cache and a quote that never closes both yield no ids.
  EXPECT_TRUE(inputModulesInCache("").empty());
  EXPECT_TRUE(inputModulesInCache("\"unterminated").empty());
}

TEST(InputModule, ChoiceFollowsTheEnvironmentAndTheInstalledModules) {
  const std::set<std::string> all = {"ibus", "xim", "fcitx"};
  const std::set<std::string> xim = {"xim"};
  struct Case {
    const char* what;
    InputModuleEnvironment env;
    std::set<std::string> installed;
    std::optional<std::string> chosen;
  };
  // No value: chooseInputModule makes no choice for that environment.
  const std::optional<std::string> none;
  // From the rows: an unset, empty or xim imModule gives the simple context unless xmodifiers
  // names an installed framework, read up to the next @; any other imModule gets no choice; a
  // waylandDisplay gets no choice unless gdkBackend is x11, though xim there still gives the
  // simple context.
  const Case cases[] = {
      {"nothing set", {}, all, kSimpleInputModule},
      {"an empty choice", {.imModule = ""}, all, kSimpleInputModule},
      {"xim asked for", {.imModule = "xim"}, all, kSimpleInputModule},
      {"ibus named by XMODIFIERS", {.xmodifiers = "@im=ibus"}, all, "ibus"},
      {"fcitx named, xim asked for", {.imModule = "xim", .xmodifiers = "@im=fcitx"}, all, "fcitx"},
      {"a framework without its module", {.xmodifiers = "@im=ibus"}, xim, kSimpleInputModule},
      {"an unknown framework", {.xmodifiers = "@im=kinput2"}, all, kSimpleInputModule},
      {"XMODIFIERS naming none", {.xmodifiers = "@im=none"}, all, kSimpleInputModule},
      {"more modifiers after the name", {.xmodifiers = "@im=ibus@other=1"}, all, "ibus"},
      {"ibus asked for", {.imModule = "ibus", .xmodifiers = "@im=fcitx"}, all, none},
      {"the simple context asked for", {.imModule = kSimpleInputModule}, all, none},
      {"a module not installed asked for", {.imModule = "uim"}, all, none},
      {"Wayland", {.xmodifiers = "@im=ibus", .waylandDisplay = "wayland-0"}, all, none},
      {"Wayland first", {.waylandDisplay = "wayland-0", .gdkBackend = "wayland,x11"}, all, none},
      {"X11 asked for beside Wayland",
       {.xmodifiers = "@im=ibus", .waylandDisplay = "wayland-0", .gdkBackend = "x11"},
       all,
       "ibus"},
      {"xim asked for on Wayland",
       {.imModule = "xim", .waylandDisplay = "wayland-0"},
       all,
       kSimpleInputModule},
  };
  for (const auto& c : cases) EXPECT_EQ(chooseInputModule(c.env, c.installed), c.chosen) << c.what;
}

}  // namespace sorvia

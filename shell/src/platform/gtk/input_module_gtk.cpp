/*
 * Gathers four environment variables and the ids in GTK's immodules cache, passes both to
 * chooseInputModule, and exports its choice as GTK_IM_MODULE, overwriting any value already set.
 * With no choice the environment is left as it was.
 */
#include "input_module_gtk.h"

#include <glib.h>

#include <cstdlib>

#include "runtime/input_module.h"

namespace sorvia::platform {

namespace {

std::optional<std::string> variable(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::optional<std::string>(v) : std::nullopt;
}

std::set<std::string> installedModules() {
  const char* file = std::getenv("GTK_IM_MODULE_FILE");
  gchar* text = nullptr;
  // A non-empty GTK_IM_MODULE_FILE takes precedence over the built-in cache path; an unreadable
  // file gives an empty set.
  if (!g_file_get_contents(file && *file ? file : SORVIA_GTK_IM_MODULE_CACHE, &text, nullptr, nullptr))
    return {};
  auto ids = inputModulesInCache(text);
  g_free(text);
  return ids;
}

}  // namespace

void chooseInputModuleBeforeGtk() {
  const InputModuleEnvironment env{.imModule = variable("GTK_IM_MODULE"),
                                   .xmodifiers = variable("XMODIFIERS"),
                                   .waylandDisplay = variable("WAYLAND_DISPLAY"),
                                   .gdkBackend = variable("GDK_BACKEND")};
  if (const auto chosen = chooseInputModule(env, installedModules()))
    ::setenv("GTK_IM_MODULE", chosen->c_str(), 1);
}

}  // namespace sorvia::platform

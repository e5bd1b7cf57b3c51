/*
 * Only the first of GLib's language names decides: "zh", "zh_TW.UTF-8" and the like count.
 */
#include "desktop_language.h"

#include <glib.h>

namespace sorvia::platform {

bool desktopSpeaksChinese() {
  const gchar* const* names = g_get_language_names();
  return names && names[0] && g_str_has_prefix(names[0], "zh");
}

}  // namespace sorvia::platform

#pragma once

namespace sorvia::platform {

// Keeps GTK's prefer-dark setting, which the window frame and the web view's prefers-color-scheme follow,
// at the desktop's light or dark choice, now and whenever it changes: the freedesktop appearance
// color-scheme through the settings portal when one answers, else through GSettings when the desktop
// schema is installed; with neither, the GTK theme alone decides as before. Call once, after GTK starts.
void followDesktopColorScheme();

}  // namespace sorvia::platform

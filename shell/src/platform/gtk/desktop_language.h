#pragma once

namespace sorvia::platform {

// Whether the desktop's first language is Chinese, for the few native texts the shell writes itself; the
// page's own language is a setting of the page and can differ.
bool desktopSpeaksChinese();

}  // namespace sorvia::platform

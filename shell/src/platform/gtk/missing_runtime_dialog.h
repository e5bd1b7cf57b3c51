#pragma once

#include <string>

namespace sorvia::platform {

// The modal "Error" dialog shown, before any window, when the web-view runtime cannot be loaded.
void showMissingRuntimeDialog();

}  // namespace sorvia::platform

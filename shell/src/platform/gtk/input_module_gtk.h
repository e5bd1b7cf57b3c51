#pragma once

namespace sorvia::platform {

// Sets GTK_IM_MODULE to the program's choice (runtime/input_module.h), read from this process's
// environment and GTK's immodules cache. Must run before GTK starts.
void chooseInputModuleBeforeGtk();

}  // namespace sorvia::platform

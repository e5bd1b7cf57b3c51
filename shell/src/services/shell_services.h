#pragma once

#include "app_builder.h"

namespace sorvia {

// Registers every service the page can reach, in the order they are set up: the shell's own queries
// ("window", "app"), then the file-system, dialog, credential, clipboard and crash-copy services.
void registerShellServices(AppBuilder& builder);

}  // namespace sorvia

#pragma once

#include "app_builder.h"
#include "startup_context.h"

namespace sorvia::platform {

// Builds the application from the context (window runtime, the shell's services, then the registered ones),
// runs the setup on the loop's first pass and the loop itself. Ends the process: 0 when the window has been
// closed, 101 on any failure before it exists.
[[noreturn]] void runApplication(StartupContext context, const AppBuilder& builder);

}  // namespace sorvia::platform

#pragma once

namespace sorvia {

// Assembles and runs the desktop program; never returns.
[[noreturn]] void run();

}  // namespace sorvia

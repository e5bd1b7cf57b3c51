#pragma once

#include <string_view>

namespace sorvia {

inline constexpr int kFatalExitCode = 101;

// Reports a fatal start-up failure on the standard error stream and ends the process with code 101.
[[noreturn]] void fatal(std::string_view thread, std::string_view message);

}  // namespace sorvia

#include "fatal.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace sorvia {

// Writes one line such as "thread 'main' failed: reason", flushes it, and ends with _Exit, which
// skips exit handlers and destructors.
void fatal(std::string_view thread, std::string_view message) {
  const std::string line = "thread '" + std::string(thread) + "' failed: " + std::string(message) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  std::_Exit(kFatalExitCode);
}

}  // namespace sorvia

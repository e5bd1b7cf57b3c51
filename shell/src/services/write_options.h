#pragma once

#include <optional>
#include <string_view>

namespace sorvia {

struct WriteOptions {
  bool append = false;
  bool create = true;
  bool createNew = false;
  std::optional<unsigned> mode;
  std::optional<int> baseDir;
};

// The "options" header: used only when it is tabs and printable ASCII and parses as write options; anything
// else (absent, "undefined", malformed, wrong field types) gives the defaults.
WriteOptions parseWriteOptions(std::optional<std::string_view> header);

}  // namespace sorvia

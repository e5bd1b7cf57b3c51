#pragma once

#include "services/clipboard_service.h"

namespace sorvia::platform {

// The desktop's clipboard selection (Ctrl+C / Ctrl+V), read in this process: the web view's own reading
// leaves out images and the X text formats.
class GtkClipboardReader : public Clipboard {
 public:
  void readImage(std::function<std::optional<std::string>(const std::vector<std::string>&)> choose,
                 std::function<void(std::optional<bridge::Bytes>)> done) override;
  void readText(std::function<void(std::optional<std::string>)> done) override;
};

}  // namespace sorvia::platform

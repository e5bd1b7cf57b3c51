#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "bridge/call.h"

namespace sorvia {

// The desktop's clipboard as the user's other programs fill it. Both reads settle on the main loop.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // The formats the clipboard offers now, then the bytes of the one `choose` names (nothing when it names
  // none or the owner hands nothing over).
  virtual void readImage(std::function<std::optional<std::string>(const std::vector<std::string>&)> choose,
                         std::function<void(std::optional<bridge::Bytes>)> done) = 0;
  // The text under whichever text format the clipboard offers; nothing when it holds no text.
  virtual void readText(std::function<void(std::optional<std::string>)> done) = 0;
};

// The image format to read of those offered: the usual ones in the order of preference, else any other
// image type; nothing when none is an image.
std::optional<std::string> preferredImageTarget(const std::vector<std::string>& offered);

// The page may read the clipboard only inside a paste the user pressed: each paste key pressed in the
// window lets one read through for a short while after it.
class PasteGate {
 public:
  using Clock = std::chrono::steady_clock;
  explicit PasteGate(Clock::duration window = std::chrono::seconds(3)) : window_(window) {}
  void pressed(Clock::time_point now = Clock::now());
  bool take(Clock::time_point now = Clock::now());

 private:
  Clock::duration window_;
  std::mutex m_;
  std::optional<Clock::time_point> pressedAt_;
};

// Far above any photograph a camera takes as PNG; what is larger fails, rather than being copied on to a
// page that could not decode it anyway.
inline constexpr std::size_t kMaxClipboardImageBytes = std::size_t{64} << 20;

// "plugin:clipboard|read_image" -> the image's bytes or null, "|read_text" -> a text or null; refused
// unless a paste key was just pressed. What the clipboard holds is never logged.
class ClipboardService : public bridge::Service {
 public:
  ClipboardService(Clipboard& clipboard, PasteGate& gate, std::size_t maxImageBytes = kMaxClipboardImageBytes)
      : clipboard_(clipboard), gate_(gate), maxImageBytes_(maxImageBytes) {}
  std::string_view name() const override { return "clipboard"; }
  bool handle(std::string_view command, const bridge::Call& call, const bridge::Respond& respond) override;

 private:
  Clipboard& clipboard_;
  PasteGate& gate_;
  std::size_t maxImageBytes_;
};

inline constexpr const char* kPasteRefused = "the clipboard is read only inside a paste the user pressed";
inline constexpr const char* kImageTooLarge = "the picture on the clipboard is larger than 64 MB";

}  // namespace sorvia

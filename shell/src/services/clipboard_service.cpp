/*
 * Lets the page read the clipboard only just after a paste key press. The window stamps each press
 * on a PasteGate, and each read command first takes that stamp, then asks the Clipboard, whose
 * callbacks answer the page later.
 */
#include "clipboard_service.h"

#include <algorithm>
#include <array>

namespace sorvia {

using bridge::Reply;

std::optional<std::string> preferredImageTarget(const std::vector<std::string>& offered) {
  static constexpr auto kPreferred =
      std::to_array<std::string_view>({"image/png", "image/jpeg", "image/webp", "image/gif", "image/bmp"});
  // The list's order wins over the offer's: offered {"image/gif","image/png"} yields "image/png".
  for (const auto type : kPreferred) {
    if (std::find(offered.begin(), offered.end(), type) != offered.end()) return std::string(type);
  }
  for (const auto& type : offered) {
    // A bare "image/" has no subtype and is passed over; "image/tiff" is taken when nothing listed
    // is offered.
    if (type.rfind("image/", 0) == 0 && type.size() > 6) return type;
  }
  return std::nullopt;
}

void PasteGate::pressed(Clock::time_point now) {
  std::lock_guard lock(m_);
  pressedAt_ = now;
}

bool PasteGate::take(Clock::time_point now) {
  std::lock_guard lock(m_);
  // With the default three seconds, a press at t opens a take at t+2s but not at t+4s, nor one
  // stamped before the press.
  const bool open = pressedAt_ && now >= *pressedAt_ && now - *pressedAt_ <= window_;
  // Reset either way, so one press lets one read through, and a refused read spends it too.
  pressedAt_.reset();
  return open;
}

bool ClipboardService::handle(std::string_view command, const bridge::Call&, const bridge::Respond& respond) {
  if (command != "read_image" && command != "read_text") return false;
  // A refusal still counts as handled, so no other service answers the command.
  if (!gate_.take()) {
    respond(Reply::fail(kPasteRefused));
    return true;
  }
  if (command == "read_image") {
    clipboard_.readImage(preferredImageTarget,
                         [respond, max = maxImageBytes_](std::optional<bridge::Bytes> bytes) {
                           // An empty image reads as no image.
                           if (!bytes || bytes->empty()) return respond(Reply::json(nullptr));
                           if (bytes->size() > max) return respond(Reply::fail(kImageTooLarge));
                           respond(Reply::raw(std::move(*bytes)));
                         });
  } else {
    clipboard_.readText([respond](std::optional<std::string> text) {
      respond(text ? Reply::json(*text) : Reply::json(nullptr));
    });
  }
  return true;
}

}  // namespace sorvia

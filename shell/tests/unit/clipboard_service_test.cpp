/*
 * Tests the clipboard service against HeldClipboard, an in-memory clipboard. The tests cover which
 * image format is chosen from those offered, and the PasteGate that lets one read through for a
 * short time after a paste key press. They also cover reads being refused outside that window, and
 * the image size limit. The fake calls its callbacks inline, so each test can read got.reply
 * straight after handle returns.
 */
#include "services/clipboard_service.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace sorvia {

namespace {

using namespace std::chrono_literals;

// offered is what the service's chooser sees, asked records the chooser's pick, and image is
// returned only when a pick was made.
struct HeldClipboard : Clipboard {
  std::vector<std::string> offered;
  std::optional<std::string> asked;
  std::optional<std::string> text;
  bridge::Bytes image{1, 2, 3};
  void readImage(std::function<std::optional<std::string>(const std::vector<std::string>&)> choose,
                 std::function<void(std::optional<bridge::Bytes>)> done) override {
    // A nullopt from the service's chooser means no usable format, and the fake then answers with
    // no bytes.
    asked = choose(offered);
    done(asked ? std::optional<bridge::Bytes>(image) : std::nullopt);
  }
  void readText(std::function<void(std::optional<std::string>)> done) override { done(text); }
};

}  // namespace

TEST(ClipboardService, TheUsualImageFormatsComeFirst) {
  // png wins over bmp and jpeg, jpeg wins over gif, and any other image type is taken when nothing
  // preferred is offered. The bare "image/" prefix, text types and an empty list all give nullopt.
  const std::vector<std::pair<std::vector<std::string>, std::optional<std::string>>> cases = {
      {{"TARGETS", "image/bmp", "image/png", "image/jpeg"}, "image/png"},
      {{"image/gif", "image/jpeg"}, "image/jpeg"},
      {{"UTF8_STRING", "image/x-icon"}, "image/x-icon"},
      {{"UTF8_STRING", "text/plain", "image/"}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const auto& [offered, want] : cases) EXPECT_EQ(preferredImageTarget(offered), want);
}

TEST(ClipboardService, APasteKeyLetsOneReadThroughForAShortWhile) {
  // Trace with a 3s window: a take before any press fails. After a press at t0, a take at t0+2s
  // passes and a second take fails because the press was used up. A new press at t0 then fails at
  // t0+4s, past the window.
  const auto t0 = PasteGate::Clock::time_point{} + 100s;
  PasteGate gate(3s);
  EXPECT_FALSE(gate.take(t0));
  gate.pressed(t0);
  EXPECT_TRUE(gate.take(t0 + 2s));
  EXPECT_FALSE(gate.take(t0 + 2s));
  gate.pressed(t0);
  EXPECT_FALSE(gate.take(t0 + 4s));
  EXPECT_FALSE(gate.take(t0 + 4s));
}

TEST(ClipboardService, ReadsOnlyInsideAPaste) {
  HeldClipboard clipboard;
  clipboard.offered = {"TARGETS", "image/jpeg"};
  clipboard.text = "xterm's text";
  PasteGate gate;
  ClipboardService service(clipboard, gate);
  sorvia::testing::Collected got;

  // With no press, both commands fail with kPasteRefused and the clipboard is never read.
  for (const auto* command : {"read_image", "read_text"}) {
    service.handle(command, {}, got.respond());
    EXPECT_EQ(got.error(), kPasteRefused) << command;
  }
  EXPECT_FALSE(clipboard.asked);

  gate.pressed();
  service.handle("read_image", {}, got.respond());
  EXPECT_EQ(clipboard.asked, "image/jpeg");
  ASSERT_TRUE(got.reply->bytes);
  EXPECT_EQ(*got.reply->bytes, (bridge::Bytes{1, 2, 3}));

  gate.pressed();
  service.handle("read_text", {}, got.respond());
  EXPECT_EQ(got.reply->value, "xterm's text");

  // Nothing of the kind asked for is a null, not an error.
  clipboard.offered = {"UTF8_STRING"};
  clipboard.text.reset();
  for (const auto* command : {"read_image", "read_text"}) {
    gate.pressed();
    service.handle(command, {}, got.respond());
    EXPECT_TRUE(got.reply->ok && got.reply->value.is_null() && !got.reply->bytes) << command;
  }
  // handle returns false for a command the service does not know.
  EXPECT_FALSE(service.handle("write_text", {}, got.respond()));
}

TEST(ClipboardService, APictureOverTheLimitFailsWithItsReason) {
  HeldClipboard clipboard;
  clipboard.offered = {"image/png"};
  PasteGate gate;
  // The third argument is a 4-byte limit. A 4-byte image passes and a 5-byte one fails, so the
  // limit itself is allowed.
  ClipboardService service(clipboard, gate, 4);
  sorvia::testing::Collected got;
  for (const auto& [size, fails] : std::vector<std::pair<std::size_t, bool>>{{4, false}, {5, true}}) {
    clipboard.image.assign(size, 7);
    gate.pressed();
    service.handle("read_image", {}, got.respond());
    if (fails) {
      EXPECT_EQ(got.error(), kImageTooLarge);
    } else {
      ASSERT_TRUE(got.reply->bytes) << size;
      EXPECT_EQ(got.reply->bytes->size(), size);
    }
  }
}

}  // namespace sorvia

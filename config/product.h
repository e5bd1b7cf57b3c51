#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace sorvia::config {

struct SemVer {
  unsigned major = 0;
  unsigned minor = 0;
  unsigned patch = 0;
  bool operator==(const SemVer&) const = default;
};

// Strict "MAJOR.MINOR.PATCH" without leading zeros; pre-release and build parts are not used by us.
std::optional<SemVer> parseSemVer(std::string_view text);

struct ProductInfo {
  std::string_view name;
  SemVer version;
  std::string_view description;
  std::string_view packageName;
  std::string_view authors;
};

struct WindowConfig {
  std::string_view label;
  std::string_view url;
  std::string_view title;
  int width;
  int height;
  int minWidth;
  int minHeight;
  bool center;
  bool resizable;
  bool decorations;
  bool visible;
  bool focus;
  bool zoomHotkeys;
  bool devtools;
  // Shown from the window's first frame until the page draws: the page's canvas colour in the light and in
  // the dark theme, picked by the system's preference.
  std::string_view lightBackground;
  std::string_view darkBackground;
};

inline constexpr std::string_view kProductName = "Sorvia";
inline constexpr std::string_view kVersionText = "0.1.3";
inline constexpr std::string_view kIdentifier = "com.qvplan.app";
inline constexpr std::string_view kDescription = "Sorvia \u00b7 \u601d\u7ef4\u5bfc\u56fe";
inline constexpr std::string_view kPackageName = "qv-plan";
inline constexpr std::string_view kAuthors = "The Sorvia developers";

inline constexpr std::string_view kContentSecurityPolicy =
    "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; connect-src 'self' https://*; "
    "img-src 'self' data: blob:";

inline constexpr WindowConfig kMainWindow{
    .label = "main",
    .url = "index.html",
    .title = kProductName,
    .width = 1280,
    .height = 800,
    .minWidth = 800,
    .minHeight = 600,
    .center = true,
    .resizable = true,
    .decorations = true,
    .visible = true,
    .focus = true,
    .zoomHotkeys = false,
    .devtools = false,
    .lightBackground = "#fafaf7",
    .darkBackground = "#18181b",
};

// Build-time locations: where the page comes from while it is developed, and which folder is embedded.
inline constexpr std::string_view kDevServerUrl = "http://127.0.0.1:5173/";
inline constexpr std::string_view kPageFolder = "../dist";
inline constexpr std::array<std::string_view, 5> kPackagingIcons = {
    "icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns", "icons/icon.ico"};

inline constexpr int kIconSize = 32;
// 32 x 32 RGBA, every pixel opaque.
const std::array<std::uint8_t, kIconSize * kIconSize * 4>& windowIcon();

struct Configuration {
  ProductInfo product;
  std::string_view identifier;
  std::array<WindowConfig, 1> windows;
  std::string_view contentSecurityPolicy;
  std::string_view devServerUrl;
};

// Builds the configuration, parsing what must parse; nullopt with a reason when a constant is malformed.
struct ConfigurationResult {
  std::optional<Configuration> configuration;
  std::string_view error;
};
ConfigurationResult buildConfiguration();

}  // namespace sorvia::config

/*
 * Checks the built-in product constants and turns them into one configuration value, and draws the
 * window icon in code. buildConfiguration parses the version text with parseSemVer, which reads
 * each dotted part through parseNumber, and checks the development address and the window label
 * before filling the record. The icon is computed once and kept for the rest of the run.
 */
#include "product.h"

#include <charconv>

namespace sorvia::config {

namespace {

// Rejects the empty part and any leading zero except a lone "0", so "07" fails and "0" passes;
// from_chars must consume the whole part, and a value too large for unsigned fails with an error
// code.
bool parseNumber(std::string_view part, unsigned& out) {
  if (part.empty() || (part.size() > 1 && part.front() == '0')) return false;
  const char* end = part.data() + part.size();
  auto [ptr, ec] = std::from_chars(part.data(), end, out);
  return ec == std::errc() && ptr == end;
}

bool isAbsoluteWebAddress(std::string_view url) {
  for (std::string_view scheme : {"http://", "https://"}) {
    if (url.substr(0, scheme.size()) == scheme && url.size() > scheme.size()) return true;
  }
  return false;
}

}  // namespace

std::optional<SemVer> parseSemVer(std::string_view text) {
  SemVer v;
  unsigned* fields[] = {&v.major, &v.minor, &v.patch};
  for (int i = 0; i < 3; ++i) {
    const auto dot = text.find('.');
    const bool last = i == 2;
    if (last != (dot == std::string_view::npos)) return std::nullopt;
    if (!parseNumber(text.substr(0, dot), *fields[i])) return std::nullopt;
    text = last ? std::string_view{} : text.substr(dot + 1);
  }
  return v;
}

const std::array<std::uint8_t, kIconSize * kIconSize * 4>& windowIcon() {
  // A disc of the accent colour on a light tile: generated, so no binary artwork lives in the tree.
  static const auto icon = [] {
    std::array<std::uint8_t, kIconSize * kIconSize * 4> px{};
    for (int y = 0; y < kIconSize; ++y) {
      for (int x = 0; x < kIconSize; ++x) {
        // Doubled coordinates run from -31 to 31, so the centre falls between pixels 15 and 16 and
        // the disc is symmetric.
        const int dx = 2 * x - 31, dy = 2 * y - 31;
        const bool inDisc = dx * dx + dy * dy <= 26 * 26;
        std::uint8_t* p = &px[(y * kIconSize + x) * 4];
        p[0] = inDisc ? 0x3b : 0xfa;
        p[1] = inDisc ? 0x6e : 0xfa;
        p[2] = inDisc ? 0xd8 : 0xf7;
        p[3] = 0xff;
      }
    }
    return px;
  }();
  return icon;
}

// The checks run in order and the first failure's text is returned; on success the error text is
// empty.
ConfigurationResult buildConfiguration() {
  const auto version = parseSemVer(kVersionText);
  if (!version) return {std::nullopt, "the version is not a semantic version"};
  if (!isAbsoluteWebAddress(kDevServerUrl))
    return {std::nullopt, "the development server address is invalid"};
  if (kMainWindow.label.empty()) return {std::nullopt, "the window label is empty"};
  Configuration c{
      .product = {.name = kProductName,
                  .version = *version,
                  .description = kDescription,
                  .packageName = kPackageName,
                  .authors = kAuthors},
      .identifier = kIdentifier,
      .windows = {kMainWindow},
      .contentSecurityPolicy = kContentSecurityPolicy,
      .devServerUrl = kDevServerUrl,
  };
  return {c, {}};
}

}  // namespace sorvia::config

/*
 * Converts between bytes and Z85 text, four bytes per five characters, each group read as a
 * big-endian 32-bit number and written in base 85 with the most significant digit first.
 */
#include "z85.h"

#include <stdexcept>
#include <string_view>

namespace sorvia {

namespace {
constexpr std::string_view kAlphabet =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";
}

std::string z85Encode(std::span<const std::uint8_t> bytes) {
  if (bytes.size() % 4 != 0) throw std::invalid_argument("z85: length is not a multiple of 4");
  std::string out;
  out.reserve(bytes.size() / 4 * 5);
  for (std::size_t i = 0; i < bytes.size(); i += 4) {
    std::uint32_t v = (std::uint32_t{bytes[i]} << 24) | (std::uint32_t{bytes[i + 1]} << 16) |
                      (std::uint32_t{bytes[i + 2]} << 8) | bytes[i + 3];
    char group[5];
    // Example: a group worth 85 yields digits 0,0,0,1,0, filled from the last place back.
    for (int j = 4; j >= 0; --j) {
      group[j] = kAlphabet[v % 85];
      v /= 85;
    }
    out.append(group, 5);
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> z85Decode(const std::string& text) {
  if (text.size() % 5 != 0) return std::nullopt;
  std::vector<std::uint8_t> out;
  out.reserve(text.size() / 5 * 4);
  for (std::size_t i = 0; i < text.size(); i += 5) {
    std::uint64_t v = 0;
    for (std::size_t j = 0; j < 5; ++j) {
      const auto pos = kAlphabet.find(text[i + j]);
      if (pos == std::string_view::npos) return std::nullopt;
      v = v * 85 + pos;
    }
    // Five base-85 digits can reach 85^5 - 1, which is above 2^32 - 1, so such groups are refused;
    // v is 64-bit so it can hold them.
    if (v > 0xffffffffu) return std::nullopt;
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
  }
  return out;
}

}  // namespace sorvia

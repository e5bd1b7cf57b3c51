#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sorvia {

// Z85 (ZeroMQ RFC 32): each big-endian group of 4 bytes becomes 5 characters. The input length must be a
// multiple of 4; anything else is a programming error and throws.
std::string z85Encode(std::span<const std::uint8_t> bytes);
std::optional<std::vector<std::uint8_t>> z85Decode(const std::string& text);

}  // namespace sorvia

#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace sorvia {

// Bytes from the system random source (getrandom); aborts start-up rather than fall back to a weak source.
void fillRandom(std::span<std::uint8_t> out);
std::uint64_t randomU64();

// 16 fresh random bytes in Z85 text: 20 characters.
std::string newInvokeKey();

}  // namespace sorvia

/*
 * Reads bytes from the kernel's getrandom and turns them into a 64-bit number or a 20-character
 * Z85 key.
 */
#include "random_source.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "z85.h"

namespace sorvia {

void fillRandom(std::span<std::uint8_t> out) {
  std::size_t done = 0;
  while (done < out.size()) {
    // getrandom may return fewer bytes than asked, so the loop goes on from where it stopped; an
    // interrupted call is retried.
    const ssize_t n = getrandom(out.data() + done, out.size() - done, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(std::string("system random source failed: ") + std::strerror(errno));
    }
    done += static_cast<std::size_t>(n);
  }
}

std::uint64_t randomU64() {
  std::array<std::uint8_t, 8> b{};
  fillRandom(b);
  std::uint64_t v = 0;
  for (auto byte : b) v = (v << 8) | byte;
  return v;
}

std::string newInvokeKey() {
  std::array<std::uint8_t, 16> b{};
  fillRandom(b);
  return z85Encode(b);
}

}  // namespace sorvia

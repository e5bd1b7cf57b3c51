#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace sorvia::bridge {

using Bytes = std::vector<std::uint8_t>;

// The bytes a call carries or a reply returns: in memory, or in a sealed memory file. The kernel fills and
// drains a memory file, so a file's content can go from disk to the page's process (and back) without
// passing through this process's memory, where touching fresh pages costs more than the copy itself.
// Copies of a Blob share its bytes.
class Blob {
 public:
  Blob() : Blob(Bytes{}) {}
  Blob(Bytes bytes);  // NOLINT(google-explicit-constructor): bytes are a Blob wherever one is wanted

  // The rest of `fd` from its current position, copied by the kernel into a memory file; on failure the
  // system's error number.
  static std::pair<std::unique_ptr<Blob>, int> readAll(int fd);
  // Takes over a memory file, whole; nullptr when it cannot be examined.
  static std::unique_ptr<Blob> adopt(int memoryFile);

  std::size_t size() const { return file_ ? fileSize_ : memory_->size(); }
  bool empty() const { return size() == 0; }
  // A copy of the bytes in memory.
  Bytes bytes() const;
  // Appends the bytes to `fd`; 0, or the system's error number.
  int writeTo(int fd) const;
  // A new descriptor of a sealed memory file with the bytes, for another process; -1 with errno set.
  int shareableFile() const;

  bool operator==(const Bytes& other) const { return bytes() == other; }

 private:
  struct File;
  std::shared_ptr<const Bytes> memory_;
  std::shared_ptr<File> file_;
  std::size_t fileSize_ = 0;
};

}  // namespace sorvia::bridge

/*
 * Holds a Blob's bytes either as a shared in-memory vector or as a memfd owned through a shared
 * File. When file_ is set, memory_ is null and fileSize_ gives the length. readAll and
 * shareableFile fill a memory file first and seal it only after the last write, because the write
 * seal would refuse that write. bytes and writeTo read a file-backed Blob at explicit offsets
 * starting from zero, so they neither read nor move the descriptor's own position, and copies
 * sharing one File do not disturb each other.
 */
#include "blob.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace sorvia::bridge {

namespace {

// Once all four seals are on, the file can no longer shrink, grow or be written, and no seal can
// be added or removed, so a process handed the descriptor sees fixed bytes of a fixed size.
constexpr unsigned kSeals = F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL;

// MFD_ALLOW_SEALING is needed for the later F_ADD_SEALS; MFD_CLOEXEC keeps the descriptor out of
// programs this process executes.
int newMemoryFile() { return ::memfd_create("sorvia-bytes", MFD_CLOEXEC | MFD_ALLOW_SEALING); }

// Loops until every byte is written, since one write may take fewer; EINTR retries, any other
// failure returns its errno, and success returns 0.
int writeAll(int fd, const std::uint8_t* data, std::size_t size) {
  for (std::size_t done = 0; done < size;) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

// Copies what is left of `from` into `to` through the kernel; falls back to reads where the source cannot
// be sent (pipes, devices), which also gives a folder its own error. Returns 0 or the error number.
int copyRest(int from, int to, std::size_t& copied) {
  copied = 0;
  for (bool sending = true;;) {
    if (sending) {
      // A null offset makes sendfile read from and advance `from`'s own position, so the copy
      // starts where the caller left it; each call moves at most 1 GiB and the loop repeats until
      // sendfile returns 0 at the end.
      const ssize_t n = ::sendfile(to, from, nullptr, std::size_t{1} << 30);
      if (n > 0) {
        copied += static_cast<std::size_t>(n);
        continue;
      }
      if (n == 0) return 0;
      if (errno == EINTR) continue;
      // Switches to reads only while nothing has been sent yet; an error after some bytes went
      // through is returned as it is.
      if ((errno == EINVAL || errno == ENOSYS) && copied == 0) {
        sending = false;
        continue;
      }
      return errno;
    }
    std::uint8_t buf[1 << 16];
    const ssize_t n = ::read(from, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return 0;
    if (const int err = writeAll(to, buf, static_cast<std::size_t>(n))) return err;
    copied += static_cast<std::size_t>(n);
  }
}

}  // namespace

struct Blob::File {
  explicit File(int d) : fd(d) {}
  ~File() { ::close(fd); }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  int fd;
};

// The vector is moved into a shared const buffer, so copying a Blob shares it instead of copying
// the bytes.
Blob::Blob(Bytes bytes) : memory_(std::make_shared<const Bytes>(std::move(bytes))) {}

std::pair<std::unique_ptr<Blob>, int> Blob::readAll(int fd) {
  const int memory = newMemoryFile();
  if (memory < 0) return {nullptr, errno};
  // Wrapping the descriptor at once makes every early return below close it.
  auto file = std::make_shared<File>(memory);
  std::size_t copied = 0;
  if (const int err = copyRest(fd, memory, copied)) return {nullptr, err};
  ::fcntl(memory, F_ADD_SEALS, kSeals);
  auto blob = std::make_unique<Blob>();
  // A file-backed Blob keeps memory_ null; size, bytes, writeTo and shareableFile all test file_
  // first.
  blob->memory_.reset();
  blob->file_ = std::move(file);
  blob->fileSize_ = copied;
  return {std::move(blob), 0};
}

std::unique_ptr<Blob> Blob::adopt(int memoryFile) {
  // The File owns the descriptor before the checks, so a descriptor that fails fstat is closed
  // with it; the size is fstat's, so a 4096-byte memfd gives fileSize_ 4096.
  auto file = std::make_shared<File>(memoryFile);
  struct stat st {};
  if (memoryFile < 0 || ::fstat(memoryFile, &st) != 0 || st.st_size < 0) return nullptr;
  auto blob = std::make_unique<Blob>();
  blob->memory_.reset();
  blob->file_ = std::move(file);
  blob->fileSize_ = static_cast<std::size_t>(st.st_size);
  return blob;
}

Bytes Blob::bytes() const {
  if (!file_) return *memory_;
  // Reads from offset 0 up to fileSize_; if the file ends early or pread fails, the result is cut
  // down to the bytes read so far.
  Bytes out(fileSize_);
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = ::pread(file_->fd, out.data() + done, out.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  out.resize(done);
  return out;
}

int Blob::writeTo(int fd) const {
  if (!file_) return writeAll(fd, memory_->data(), memory_->size());
  off_t offset = 0;
  while (static_cast<std::size_t>(offset) < fileSize_) {
    // sendfile advances `offset` itself: for a fileSize_ of 100, a first call that sends 60 leaves
    // offset at 60, and the next call asks for 40.
    const ssize_t n = ::sendfile(fd, file_->fd, &offset, fileSize_ - static_cast<std::size_t>(offset));
    if (n > 0) continue;
    if (n == 0) return 0;  // the file ended early: what it held is written
    if (errno == EINTR) continue;
    // Some targets take no sendfile (one opened for appending): copy through a buffer instead.
    if (errno != EINVAL) return errno;
    // The buffered copy resumes at the offset sendfile reached and runs until pread reports the
    // end.
    std::uint8_t buf[1 << 16];
    for (;;) {
      const ssize_t got = ::pread(file_->fd, buf, sizeof buf, offset);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return errno;
      if (got == 0) return 0;
      if (const int err = writeAll(fd, buf, static_cast<std::size_t>(got))) return err;
      offset += got;
    }
  }
  return 0;
}

int Blob::shareableFile() const {
  // A file-backed Blob is already sealed, so it shares the same memory file through a duplicate
  // descriptor that is closed on exec.
  if (file_) return ::fcntl(file_->fd, F_DUPFD_CLOEXEC, 0);
  const int fd = newMemoryFile();
  if (fd < 0) return -1;
  if (const int err = writeAll(fd, memory_->data(), memory_->size())) {
    ::close(fd);
    errno = err;
    return -1;
  }
  ::fcntl(fd, F_ADD_SEALS, kSeals);
  return fd;
}

}  // namespace sorvia::bridge

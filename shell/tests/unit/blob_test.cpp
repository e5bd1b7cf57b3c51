/*
 * Tests Blob, a byte holder kept either in memory or in a memory file. Both forms must compare
 * equal to their bytes, write out whole any number of times (also to an append-only descriptor)
 * and hand out a write-sealed file. Reading from a descriptor the kernel cannot send from, such as
 * a pipe, must still work, while a folder fails with its errno.
 */
#include "bridge/blob.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

namespace sorvia::bridge {

namespace {

namespace fs = std::filesystem;

// Uses pread from offset zero, so it reads the whole file whatever the descriptor's position is;
// it stops at the end or on an error.
Bytes contentOf(int fd) {
  Bytes out;
  std::uint8_t buf[4096];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(fd, buf, sizeof buf, at);
    if (n <= 0) return out;
    out.insert(out.end(), buf, buf + n);
    at += n;
  }
}

struct BlobTest : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    char tmpl[] = "/tmp/sorvia-blob-XXXXXX";
    dir = mkdtemp(tmpl);
  }
  void TearDown() override { fs::remove_all(dir); }
  int openFile(const std::string& name, const Bytes& content) {
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
    return ::open((dir / name).c_str(), O_RDONLY | O_CLOEXEC);
  }
};

}  // namespace

TEST_F(BlobTest, BytesInMemoryOrInAMemoryFileBehaveAlike) {
  // 3 MiB of patterned bytes (each byte is its index times 7, wrapping at 256), tested next to an
  // empty case and a three-byte case.
  Bytes large(3 << 20);
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<std::uint8_t>(i * 7);
  for (const Bytes& content : {Bytes{}, Bytes{0, 1, 0xff}, large}) {
    const int fd = openFile("source", content);
    // readAll gives the blob or an errno-style error; no error is expected for a regular file.
    auto [fromFile, err] = Blob::readAll(fd);
    ::close(fd);
    ASSERT_TRUE(fromFile) << err;
    for (const Blob& blob : {Blob(content), *fromFile}) {
      EXPECT_EQ(blob.size(), content.size());
      EXPECT_TRUE(blob == content);
      // Written out whole, also twice from the same blob.
      const int out = ::open((dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      // The second call writes the bytes again after the first, so the file holds the content
      // twice; writing does not use up a blob.
      EXPECT_EQ(blob.writeTo(out), 0);
      EXPECT_EQ(blob.writeTo(out), 0);
      ::close(out);
      Bytes twice = content;
      twice.insert(twice.end(), content.begin(), content.end());
      std::ifstream in(dir / "out", std::ios::binary);
      EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(in), {}), twice);
      // Also to a file opened for appending, which the kernel will not send to.
      const int appending = ::open((dir / "out").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
      EXPECT_EQ(blob.writeTo(appending), 0);
      ::close(appending);
      twice.insert(twice.end(), content.begin(), content.end());
      std::ifstream again(dir / "out", std::ios::binary);
      EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(again), {}), twice);
      // Handed on as a memory file that can no longer change.
      const int shared = blob.shareableFile();
      ASSERT_GE(shared, 0);
      EXPECT_EQ(contentOf(shared), content);
      // The write seal is set, so the write below must fail.
      EXPECT_EQ(::fcntl(shared, F_GET_SEALS) & F_SEAL_WRITE, F_SEAL_WRITE);
      EXPECT_LT(::write(shared, "x", 1), 0);
      ::close(shared);
    }
  }
}

TEST_F(BlobTest, ReadingWhatTheKernelCannotSendFallsBackOrFailsWithItsError) {
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  ASSERT_EQ(::write(pipeFds[1], "piped", 5), 5);
  ::close(pipeFds[1]);
  auto [piped, err] = Blob::readAll(pipeFds[0]);
  ::close(pipeFds[0]);
  ASSERT_TRUE(piped) << err;
  EXPECT_TRUE(*piped == (Bytes{'p', 'i', 'p', 'e', 'd'}));

  const int folder = ::open(dir.c_str(), O_RDONLY | O_CLOEXEC);
  auto [none, folderErr] = Blob::readAll(folder);
  ::close(folder);
  EXPECT_FALSE(none);
  // A folder descriptor fails with EISDIR rather than giving an empty blob.
  EXPECT_EQ(folderErr, EISDIR);

  const int memory = ::memfd_create("adopted", MFD_CLOEXEC);
  ASSERT_EQ(::write(memory, "abc", 3), 3);
  // adopt wraps an existing memory file descriptor; a negative descriptor gives no blob.
  auto adopted = Blob::adopt(memory);
  ASSERT_TRUE(adopted);
  EXPECT_TRUE(*adopted == (Bytes{'a', 'b', 'c'}));
  EXPECT_FALSE(Blob::adopt(-1));
}

}  // namespace sorvia::bridge

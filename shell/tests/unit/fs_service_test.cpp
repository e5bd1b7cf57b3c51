/*
 * Drives the fs commands directly against a FileScope in a fresh temporary folder, where a path is
 * usable only after picked() allows that exact string. Reads take the path from JSON arguments;
 * writes take it percent-encoded from a header, with the bytes as a raw body. The tests pin the
 * exact error texts, the order in which a write refuses, and that a replace goes through a
 * temporary sibling, so a failed open or failed write leaves the old file whole. FsService is
 * checked to run its work on the executor it is given.
 */
#include "services/fs_service.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "services/write_options.h"
#include "test_support.h"

namespace sorvia {

namespace {

namespace fs = std::filesystem;
using bridge::Bytes;
using bridge::Call;
using bridge::Reply;

// Letters, digits and -_.!~*'() stay; every other byte becomes %XX in upper-case hex, so "/tmp/a
// b" gives "%2Ftmp%2Fa%20b" and the UTF-8 bytes of ü give "%C3%BC"; buf holds the percent sign,
// two digits and the terminator.
std::string percentEncode(const std::string& s) {
  static const std::string keep = "-_.!~*'()";
  std::string out;
  for (unsigned char c : s) {
    if (std::isalnum(c) || keep.find(static_cast<char>(c)) != std::string::npos) {
      out += static_cast<char>(c);
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

// Reads the whole file as bytes; a file that cannot be opened yields an empty string.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct FsTest : ::testing::Test {
  fs::path dir;
  FileScope scope;
  // mkdtemp fills in the XXXXXX in place, so each test gets its own folder, removed with its
  // contents in TearDown.
  void SetUp() override {
    char tmpl[] = "/tmp/sorvia-fs-XXXXXX";
    dir = mkdtemp(tmpl);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Allows exactly this string in the scope and returns it, so only this spelling of the path is
  // accepted.
  std::string picked(const std::string& name) {
    const auto p = (dir / name).string();
    scope.allow(p);
    return p;
  }
  Reply read(const std::string& path) {
    Call c;
    c.args = {{"path", path}};
    return readFileCommand(scope, c);
  }
  // The options text is passed as given, so malformed options reach the parser unchanged.
  Reply write(const std::string& path, Bytes body, std::optional<std::string> options = std::nullopt) {
    Call c;
    c.headers["path"] = percentEncode(path);
    if (options) c.headers["options"] = *options;
    c.raw = std::move(body);
    return writeFileCommand(scope, c);
  }
  static Bytes bytes(std::string_view s) { return Bytes(s.begin(), s.end()); }
};

}  // namespace

TEST_F(FsTest, ReadsOnlyPickedPaths) {
  std::ofstream(dir / "doc.qvplan") << "{\"version\":1}";
  const auto unpicked = read((dir / "doc.qvplan").string());
  // Before it is picked, even an existing file is refused, and the error quotes the path as sent.
  EXPECT_EQ(unpicked.error, "forbidden path: " + (dir / "doc.qvplan").string());
  const auto p = picked("doc.qvplan");
  const auto ok = read(p);
  ASSERT_TRUE(ok.ok) << ok.error;
  EXPECT_EQ(*ok.bytes, bytes("{\"version\":1}"));
  // A file URL names the same picked file; a relative spelling of it is not the picked path.
  EXPECT_TRUE(read("file://" + p).ok);
  EXPECT_EQ(read("doc.qvplan").error, "forbidden path: doc.qvplan");
  EXPECT_EQ(read((dir / "." / "doc.qvplan").string()).error,
            "forbidden path: " + (dir / "." / "doc.qvplan").string());
}

TEST_F(FsTest, ReadErrorsAndEmptyFile) {
  const auto missing = picked("missing.qvplan");
  // Open and read failures report the path and the system's error text; a directory opens but
  // fails on reading.
  EXPECT_EQ(read(missing).error,
            "failed to open file at path: " + missing + " with error: No such file or directory");
  fs::create_directory(dir / "folder");
  const auto folder = picked("folder");
  EXPECT_EQ(read(folder).error,
            "failed to read file as text at path: " + folder + " with error: Is a directory");
  // An empty file is a success with an empty byte list, not an error.
  std::ofstream(dir / "empty.txt");
  const auto empty = read(picked("empty.txt"));
  ASSERT_TRUE(empty.ok);
  EXPECT_TRUE(empty.bytes->empty());
  Call noPath;
  // Arguments without a "path" field are refused before any file is touched.
  noPath.args = {{"file", "x"}};
  EXPECT_EQ(readFileCommand(scope, noPath).error, "missing file path");
}

TEST_F(FsTest, WriteCreatesThenReplacesNeverAppends) {
  const auto p = picked("new file ü.qvplan");
  ASSERT_TRUE(write(p, bytes("first version, longer")).ok);
  EXPECT_EQ(slurp(p), "first version, longer");
  // The second text is shorter than the first, so a leftover tail would show if the file were
  // overwritten in place without truncating.
  ASSERT_TRUE(write(p, bytes("second")).ok);
  EXPECT_EQ(slurp(p), "second");
  // "undefined" and malformed options are the defaults.
  for (const std::string opt : {"undefined", "{bad", "{\"append\":\"yes\"}", "{\"append\":true}\x01", ""}) {
    ASSERT_TRUE(write(p, bytes("third " + opt), opt).ok) << opt;
    EXPECT_EQ(slurp(p), "third " + opt);
  }
  // No temporary sibling stays behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(FsTest, ReplacingKeepsTheModeAndFollowsSymlinks) {
  const auto p = picked("mode.txt");
  std::ofstream(p) << "old";
  ::chmod(p.c_str(), 0640);
  // The replaced file keeps its 0640 mode instead of taking the temporary's.
  ASSERT_TRUE(write(p, bytes("new")).ok);
  EXPECT_EQ(fs::status(p).permissions() & fs::perms::all, fs::perms(0640));
  std::ofstream(dir / "target.txt") << "target";
  fs::create_symlink(dir / "target.txt", dir / "link.txt");
  // Writing through a picked symlink replaces the target's content and leaves the link a link.
  ASSERT_TRUE(write(picked("link.txt"), bytes("through the link")).ok);
  EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
  EXPECT_EQ(slurp(dir / "target.txt"), "through the link");
}

TEST_F(FsTest, WriteOptions) {
  const auto p = picked("opts.txt");
  std::ofstream(p) << "base";
  // append adds to the end, createNew refuses an existing file, and create false refuses a missing
  // one without making it.
  ASSERT_TRUE(write(p, bytes("+more"), R"({"append":true})").ok);
  EXPECT_EQ(slurp(p), "base+more");
  EXPECT_EQ(write(p, bytes("x"), R"({"createNew":true})").error,
            "failed to open file at path: " + p + " with error: File exists");
  const auto absent = picked("absent.txt");
  EXPECT_EQ(write(absent, bytes("x"), R"({"create":false})").error,
            "failed to open file at path: " + absent + " with error: No such file or directory");
  EXPECT_FALSE(fs::exists(absent));
  ASSERT_TRUE(write(absent, bytes("fresh"), R"({"createNew":true})").ok);
  EXPECT_EQ(slurp(absent), "fresh");

  EXPECT_FALSE(parseWriteOptions(std::nullopt).append);
  // mode is read as a number, 420 being 0644 in octal; a negative mode leaves create at its
  // default, and a JSON array gives all defaults.
  const auto parsed = parseWriteOptions("{\t\"append\": true, \"create\": false, \"mode\": 420}");
  EXPECT_TRUE(parsed.append);
  EXPECT_FALSE(parsed.create);
  EXPECT_EQ(parsed.mode, 420u);
  EXPECT_TRUE(parseWriteOptions("{\"append\":true,\"mode\":-1}").create);
  EXPECT_FALSE(parseWriteOptions("[]").append);
}

TEST_F(FsTest, WriteErrorsInTheirOrder) {
  // A missing path, and a path that is not UTF-8 once decoded, are refused before the scope is
  // consulted, since the bad path here was never picked.
  const auto p = picked("doc.qvplan");
  Call noPath;
  noPath.raw = bytes("x");
  EXPECT_EQ(writeFileCommand(scope, noPath).error, "missing file path");

  Call badUtf8;
  badUtf8.headers["path"] = "%2Ftmp%2F%FF";
  badUtf8.raw = bytes("x");
  EXPECT_EQ(writeFileCommand(scope, badUtf8).error, "path is not a valid UTF-8");

  Call objectBody;
  objectBody.headers["path"] = percentEncode(p);
  objectBody.args = {{"a", 1}};
  EXPECT_EQ(writeFileCommand(scope, objectBody).error, "unexpected invoke body");
  // A list counts as bytes only if each entry is an integer from 0 to 255; 256, 1.5, -1 and a
  // string each refuse the whole body, and none of these attempts creates the file.
  for (const char* list : {"[1,2,256]", "[1.5]", "[-1]", "[\"a\"]"}) {
    objectBody.args = nlohmann::json::parse(list);
    EXPECT_EQ(writeFileCommand(scope, objectBody).error, "unexpected invoke body") << list;
  }
  EXPECT_FALSE(fs::exists(p));
  // 104 and 105 are the ASCII codes of h and i, so the file holds "hi".
  objectBody.args = nlohmann::json::parse("[104,105]");
  ASSERT_TRUE(writeFileCommand(scope, objectBody).ok);
  EXPECT_EQ(slurp(p), "hi");

  const auto unpicked = (dir / "other.qvplan").string();
  EXPECT_EQ(write(unpicked, bytes("x")).error, "forbidden path: " + unpicked);
  EXPECT_FALSE(fs::exists(unpicked));

  // The scope allows this path, but its parent folders do not exist and are not made.
  const auto inMissingFolder = picked("no/such/folder.txt");
  EXPECT_EQ(write(inMissingFolder, bytes("x")).error,
            "failed to open file at path: " + inMissingFolder + " with error: No such file or directory");
}

TEST_F(FsTest, AFailedReplaceLeavesTheOldFileWhole) {
  // Root bypasses the folder's permission bits, so the refusal this test depends on would not
  // happen.
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores permissions";
  const auto p = picked("keep.txt");
  std::ofstream(p) << "precious";
  ::chmod(dir.c_str(), 0500);
  // The read-only folder blocks the temporary sibling, so the replace fails at open; the mode is
  // restored before the checks so TearDown can delete the folder.
  const auto r = write(p, bytes("lost?"));
  ::chmod(dir.c_str(), 0700);
  EXPECT_EQ(r.error, "failed to open file at path: " + p + " with error: Permission denied");
  EXPECT_EQ(slurp(p), "precious");
}

TEST_F(FsTest, AFailedWriteLeavesTheOldFileWhole) {
  const auto p = picked("full.txt");
  std::ofstream(p) << "precious";
  // RLIMIT_FSIZE makes write(2) fail with EFBIG once the temporary file would grow past the limit.
  struct rlimit old {};
  getrlimit(RLIMIT_FSIZE, &old);
  struct rlimit small = old;
  small.rlim_cur = 4;
  // Going past the limit would otherwise raise SIGXFSZ, which ends the process by default;
  // ignored, write fails with EFBIG.
  signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  const auto r = write(p, bytes("this is longer than four bytes"));
  // The old limit comes back before any assertion, so a failed check cannot leave later tests
  // limited.
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_EQ(r.error, "failed to write bytes to file at path: " + p + " with error: File too large");
  EXPECT_EQ(slurp(p), "precious");
  // Only the original file remains: the partly written temporary was removed.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(FsTest, ServiceRunsOnItsExecutorAndKnowsItsCommands) {
  int ran = 0;
  // The executor counts its runs and calls the work at once, so the reply is ready when handle
  // returns.
  FsService service(scope, [&](std::function<void()> f) {
    ++ran;
    f();
  });
  sorvia::testing::Collected got;
  Call c;
  c.args = {{"path", "/nowhere"}};
  // read_text_file is accepted and runs through the executor once; exists and read are not this
  // service's commands and return false.
  EXPECT_TRUE(service.handle("read_text_file", c, got.respond()));
  EXPECT_EQ(got.error(), "forbidden path: /nowhere");
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(service.handle("exists", c, got.respond()));
  EXPECT_FALSE(service.handle("read", c, got.respond()));
}

}  // namespace sorvia

/*
 * Tests claimDataFolder, which lets one process at a time hold a data folder and gives the holder
 * a listening socket. It also tests askHolderToPresent, by which a later start asks the holder to
 * present itself with a start-up id. The cases cover release when the lock is reset, release after
 * a SIGKILL, the folder's mode, long folder paths, ids that are not a single word, and a holder
 * that never answers. AnsweringHolder serves the listener on its own thread and records each id it
 * is handed.
 */
#include "runtime/single_instance.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

namespace sorvia {

namespace {

namespace fs = std::filesystem;

struct TempFolder {
  fs::path root;
  TempFolder() {
    char pattern[] = "/tmp/sorvia-instance-XXXXXX";
    // mkdtemp fills in the X's in place. The array lives on the stack, so the result is copied
    // into root straight away.
    root = ::mkdtemp(pattern);
  }
  ~TempFolder() { fs::remove_all(root); }
};

// What the folder holds: names, sizes and modification times.
std::vector<std::string> listing(const fs::path& folder) {
  std::vector<std::string> entries;
  for (const auto& e : fs::directory_iterator(folder)) {
    // Sockets and folders are listed with size 0, because file_size throws for anything that is
    // not a regular file.
    const auto size = e.is_regular_file() ? e.file_size() : 0;
    entries.push_back(e.path().filename().string() + " " + std::to_string(size) + " " +
                      std::to_string(e.last_write_time().time_since_epoch().count()));
  }
  // Sorting makes the comparison independent of the directory's iteration order.
  std::sort(entries.begin(), entries.end());
  return entries;
}

// A holder that answers every request on its own thread until it is stopped.
class AnsweringHolder {
 public:
  // The 50 ms poll timeout bounds how long a stop waits. Each time the listener is readable,
  // answerPresentRequest handles one request and appends its id.
  explicit AnsweringHolder(int listener)
      : thread_([this, listener] {
          while (!stop_) {
            pollfd p{listener, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0)
              answerPresentRequest(listener, [this](const std::string& id) { presented_.push_back(id); });
          }
        }) {}
  ~AnsweringHolder() { stopped(); }
  // Joins the thread before reading presented_, so the vector is never read while the thread may
  // still push to it.
  std::vector<std::string> presented() {
    stopped();
    return presented_;
  }

 private:
  void stopped() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  std::atomic<bool> stop_ = false;
  std::vector<std::string> presented_;
  // Declared last, so stop_ and presented_ are built before the thread that uses them starts.
  std::thread thread_;
};

}  // namespace

TEST(SingleInstance, TheFolderIsHeldByOneAndFreeOnceItsHolderIsGone) {
  TempFolder t;
  // The folder does not exist yet, so the claim has to create it and its parent.
  const auto folder = (t.root / "data" / "com.qvplan.app").string();
  auto first = claimDataFolder(folder);
  ASSERT_TRUE(first.lock) << first.error;
  EXPECT_GE(first.lock->listener(), 0) << first.error;
  // Masking with perms::all and comparing with owner_all means the mode is exactly 0700.
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
  const auto before = listing(folder);
  auto second = claimDataFolder(folder);
  EXPECT_FALSE(second.lock);
  EXPECT_TRUE(second.heldByAnother);
  // A refused claim writes nothing: names, sizes and modification times are all unchanged.
  EXPECT_EQ(listing(folder), before);
  first.lock.reset();
  EXPECT_TRUE(claimDataFolder(folder).lock);
}

TEST(SingleInstance, AHolderKilledOutrightDoesNotBlockTheNextStart) {
  TempFolder t;
  const auto folder = t.root.string();
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  // The child holds the claim and reports y or n through the pipe, then pauses until it is killed.
  // _exit skips atexit handlers, so the child never runs the test framework's teardown.
  const pid_t child = ::fork();
  if (child == 0) {
    auto claim = claimDataFolder(folder);
    const char byte = claim.lock ? 'y' : 'n';
    (void)::write(ready[1], &byte, 1);
    ::pause();
    ::_exit(0);
  }
  char byte = 0;
  // This read blocks until the child has made its claim, so the check below is never made too
  // early.
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y');
  EXPECT_TRUE(claimDataFolder(folder).heldByAnother);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  // The child was reaped after SIGKILL and ran no cleanup of its own, yet the folder can be
  // claimed again.
  auto next = claimDataFolder(folder);
  EXPECT_TRUE(next.lock) << next.error;
  EXPECT_GE(next.lock->listener(), 0) << next.error;
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST(SingleInstance, ALaterStartReachesTheHolderWhereverTheFolderLies) {
  struct Case {
    const char* what;
    std::string under;
    std::string startupId;
    std::string presented;
  };
  // A long folder of about 181 characters plus the root goes past the 108-byte Unix socket path
  // limit, yet it is still reached. An empty id, or one holding a space and a newline, reaches the
  // holder as an empty string.
  const Case cases[] = {
      {"a short path", "data", "id_TIME1234", "id_TIME1234"},
      {"a path longer than a socket address", std::string(120, 'd') + "/" + std::string(60, 'e'), "", ""},
      {"a start-up id that is no single word", "data", "two words\nthree", ""},
  };
  for (const auto& c : cases) {
    TempFolder t;
    const auto folder = (t.root / c.under).string();
    auto claim = claimDataFolder(folder);
    ASSERT_TRUE(claim.lock) << c.what << ": " << claim.error;
    ASSERT_GE(claim.lock->listener(), 0) << c.what << ": " << claim.error;
    AnsweringHolder holder(claim.lock->listener());
    EXPECT_TRUE(askHolderToPresent(folder, c.startupId, kHolderAnswerBudget)) << c.what;
    // Exactly one request is answered per case.
    EXPECT_EQ(holder.presented(), std::vector<std::string>{c.presented}) << c.what;
  }
}

TEST(SingleInstance, AHolderThatDoesNotAnswerIsGivenUpOn) {
  TempFolder t;
  const auto folder = t.root.string();
  auto claim = claimDataFolder(folder);
  ASSERT_TRUE(claim.lock);
  // Its loop never turns: the request waits in the socket unread.
  EXPECT_FALSE(askHolderToPresent(folder, "", std::chrono::milliseconds(300)));
  // Nobody listens at all.
  claim.lock.reset();
  auto silent = claimDataFolder(folder);
  ASSERT_TRUE(silent.lock);
  // With the socket file gone there is nothing to connect to, and the request still ends in false
  // instead of waiting.
  std::filesystem::remove(t.root / "instance.socket");
  EXPECT_FALSE(askHolderToPresent(folder, "", std::chrono::milliseconds(300)));
}

}  // namespace sorvia

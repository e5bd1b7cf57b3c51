#include "services/picture_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "services/autosave_service.h"
#include "services/history_service.h"
#include "test_support.h"

namespace sorvia {

namespace {

namespace fs = std::filesystem;
using bridge::Bytes;
using bridge::Call;
using bridge::Reply;

// The SHA-256 of "abc", and a name no picture here has.
constexpr std::string_view kAbc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
constexpr std::string_view kPhoto = "a5e67b1c3e9ef0b2a3e37fc9ac6fe05e4c06f6a7c54db5b1d3d0a2c2e0f1f1b0";

struct PictureStoreTest : ::testing::Test {
  testing::TempFolder temp{"sorvia-pictures"};
  fs::path dir = temp.path;
  // A data folder the web view has not made yet.
  fs::path data = dir / "data" / "com.qvplan.app";
  std::string folder = (data / "pictures").string();
  std::shared_ptr<PictureStore> store = std::make_shared<PictureStore>(folder);

  static Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }
  std::string put(std::string_view text) const {
    const Reply reply = store->put(bytesOf(text));
    return reply.ok ? reply.value.at("sha256").get<std::string>() : "<error " + reply.error + ">";
  }
  std::string read(std::string_view name) const {
    const Reply reply = store->read(name);
    if (!reply.ok || !reply.bytes) return "<error " + reply.error + ">";
    const Bytes bytes = reply.bytes->bytes();
    return {bytes.begin(), bytes.end()};
  }
  std::vector<std::string> kept() const {
    std::vector<std::string> names;
    if (!fs::exists(folder)) return names;
    for (const auto& entry : fs::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // A picture an earlier run left, which this store has neither put nor read.
  void leftBefore(std::string_view text) const {
    fs::create_directories(folder);
    std::ofstream(fs::path(folder) / sha256Hex(bytesOf(text)), std::ios::binary) << text;
  }
  void writeFile(const fs::path& path, std::string_view text) const {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string refs(std::string_view a, std::string_view b = {}) {
    std::string out = R"("pictures":[{"sha256":")" + std::string(a) + R"(","nodes":["n1"]})";
    if (!b.empty()) out += R"(,{"sha256":")" + std::string(b) + R"("})";
    return out + "]";
  }
};

}  // namespace

TEST_F(PictureStoreTest, KeepsEachPictureOnceUnderTheHashOfItsBytes) {
  EXPECT_EQ(put("abc"), kAbc);
  EXPECT_EQ(put("abc"), kAbc);
  EXPECT_EQ(kept(), std::vector<std::string>{std::string(kAbc)});
  EXPECT_EQ(read(kAbc), "abc");
  const std::string photo = put("photo");
  EXPECT_EQ(photo, sha256Hex(bytesOf("photo")));
  EXPECT_EQ(kept().size(), 2u);
  // The user's alone: the files 0600 in a folder 0700, no temporary left.
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat((fs::path(folder) / kAbc).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // A file of that name cut short is written again.
  std::ofstream(fs::path(folder) / kAbc, std::ios::binary | std::ios::trunc) << "ab";
  EXPECT_EQ(put("abc"), kAbc);
  EXPECT_EQ(read(kAbc), "abc");
  EXPECT_EQ(store->put(Bytes{}).error, "unexpected invoke body");
}

TEST_F(PictureStoreTest, ReadsOnlyNamesThatAreHashes) {
  put("abc");
  writeFile(data / "autosave-record.json", "secret");
  const std::string upper = [] {
    std::string s(kAbc);
    std::transform(s.begin(), s.end(), s.begin(), ::toupper);
    return s;
  }();
  for (const std::string& name :
       {std::string(), std::string("../autosave-record.json"), std::string(kAbc.substr(1)), upper,
        std::string(kAbc) + "/", std::string(kAbc.substr(0, 62)) + "..", std::string("/etc/passwd")}) {
    EXPECT_EQ(read(name), "<error invalid picture name>") << name;
  }
  EXPECT_NE(read(kPhoto).find("failed to read the picture"), std::string::npos);

  PictureService service(store, testing::kInline);
  for (const nlohmann::json& args : {nlohmann::json{{"sha256", 7}}, nlohmann::json::array({kAbc}),
                                     nlohmann::json{{"path", "../autosave-record.json"}}}) {
    testing::Collected got;
    Call call;
    call.args = args;
    ASSERT_TRUE(service.handle("read", call, got.respond()));
    EXPECT_EQ(got.error(), "invalid picture name") << args.dump();
  }
  testing::Collected got;
  Call call;
  call.args = {{"sha256", kAbc}};
  ASSERT_TRUE(service.handle("read", call, got.respond()));
  ASSERT_TRUE(got.reply && got.reply->ok && got.reply->bytes);
  EXPECT_EQ(*got.reply->bytes, bytesOf("abc"));
  EXPECT_FALSE(service.handle("remove", call, got.respond()));
}

TEST(PictureRefs, ReadsTheNamesARecordOrAListHolds) {
  const std::string a(64, 'a');
  const std::string b(64, 'b');
  const std::string c(64, 'c');
  struct Case {
    std::string text;
    std::set<std::string> refs;
  };
  const std::vector<Case> cases = {
      {R"({"doc":{"nodes":{}},"savedAt":1,"pictures":[{"sha256":")" + a + R"("},{"sha256":")" + b + R"("}]})",
       {a, b}},
      // Rows of a list; an earlier version's row has none; a field of the name elsewhere keeps its names.
      {R"([{"id":"s1","payload":"H4sI","pictures":[{"sha256":")" + a +
           R"("}]},{"id":"s0","payload":"x"},)"
           R"({"id":"s2","pictures":[{"sha256":")" +
           c + R"("}],"more":{"pictures":[{"sha256":")" + b + R"("}]}}])",
       {a, b, c}},
      // Not keys: a text that quotes the name, a field that is no list.
      {R"({"doc":{"note":"\"pictures\":[{\"sha256\":\")" + b + R"(\"}]","pictures":{"sha256":")" + b +
           R"("}}})",
       {}},
      // Only names that are hashes.
      {R"({"pictures":[{"sha256":"../x"},{"sha256":")" + std::string(64, 'A') + R"("},{"sha256":7}]})", {}},
      {"not json", {}},
      {"", {}},
      // Cut short: what came before the fault.
      {R"({"pictures":[{"sha256":")" + a + R"("},{"sha256":")" + b, {a}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(pictureRefs(text), expected) << text;
}

TEST_F(PictureStoreTest, CollectsWhatNoRecordOrListRefersTo) {
  const std::string a = sha256Hex(bytesOf("a")), b = sha256Hex(bytesOf("b")), c = sha256Hex(bytesOf("c"));
  for (auto text : {"a", "b", "c", "d"}) leftBefore(text);
  // The atomic replace's temporaries are not this store's to remove.
  writeFile(fs::path(folder) / ".x.0123.tmp", "partial");
  const std::string record = (data / "autosave-record.json").string();
  const std::string list = (data / "history" / "6431.json").string();
  writeFile(record, "{" + refs(a) + "}");
  writeFile(list, R"([{"id":"s1","payload":"x",)" + refs(b, c) + "}]");
  writeFile(data / "history" / "6432.json", R"([{"id":"old","payload":"no pictures"}])");

  // Nothing goes before every file has been read.
  EXPECT_EQ(store->collect(), 0u);
  store->scan({record, list, (data / "history" / "6432.json").string(), (data / "nothing.json").string()});
  EXPECT_EQ(store->collect(), 1u);
  std::vector<std::string> left = {".x.0123.tmp", a, b, c};
  std::sort(left.begin(), left.end());
  EXPECT_EQ(kept(), left);

  // The list is written again without "c", then removed.
  const bridge::Blob rewritten = bytesOf(R"([{"id":"s1",)" + refs(b) + "}]");
  store->update(list, &rewritten);
  EXPECT_EQ(kept().size(), 3u);
  store->update(list, nullptr);
  EXPECT_EQ(kept(), (std::vector<std::string>{".x.0123.tmp", a}));

  // A picture put or read in this run stays, named or not: the page may name it next.
  const std::string e = put("e");
  EXPECT_EQ(read(a), "a");
  fs::remove(record);
  store->update(record, nullptr);
  EXPECT_EQ(store->collect(), 0u);
  EXPECT_EQ(kept().size(), 3u);
  // The next start reads no record and no list, and removes both.
  PictureStore next(folder);
  next.scan({record, list});
  EXPECT_EQ(next.collect(), 2u);
  EXPECT_EQ(kept(), std::vector<std::string>{".x.0123.tmp"});
}

TEST_F(PictureStoreTest, TheRecordAndTheListsTellWhatTheyReferTo) {
  store->scan({});
  leftBefore("a");
  leftBefore("b");
  const std::string a = sha256Hex(bytesOf("a")), b = sha256Hex(bytesOf("b"));
  const std::string record = (data / "autosave-record.json").string();
  AutosaveService autosave(record, testing::kInline, std::cerr, store);
  HistoryService history((data / "history").string(), testing::kInline, std::cerr, store);

  auto run = [](bridge::Service& service, std::string_view command, const Call& call) {
    testing::Collected got;
    EXPECT_TRUE(service.handle(command, call, got.respond()));
    EXPECT_TRUE(got.reply && got.reply->ok) << got.error();
  };
  Call list = testing::rawCall("plugin:history|write", R"([{"id":"s",)" + refs(a, b) + "}]");
  list.headers["docId"] = "d%2F1";
  run(history, "write", list);
  run(autosave, "write", testing::rawCall("plugin:autosave|write", R"({"doc":{},)" + refs(a) + "}"));
  EXPECT_EQ(kept().size(), 2u);
  // A record naming none: both are still the list's.
  run(autosave, "write", testing::rawCall("plugin:autosave|write", R"({"doc":{}})"));
  EXPECT_EQ(kept().size(), 2u);
  Call named;
  named.args = {{"docId", "d/1"}};
  run(history, "remove", named);
  EXPECT_EQ(kept(), std::vector<std::string>{});
  // A record naming "a" again after it went cannot bring it back: the page puts it first.
  run(autosave, "write", testing::rawCall("plugin:autosave|write", R"({"doc":{},)" + refs(a) + "}"));
  run(autosave, "clear", Call{});
  EXPECT_FALSE(fs::exists(record));
}

}  // namespace sorvia

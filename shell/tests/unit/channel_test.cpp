/*
 * Tests the bridge Channel and Dispatcher as the page sees them. Text frames and byte-port calls
 * carrying the run's key, a command, arguments and headers go in, and replies come out through
 * callbacks once the queued main-loop jobs run. The fixture wires a real FsService with an inline
 * executor and a FaultyService that fails in three ways. Tests check that every call passing the
 * key gets exactly one reply and that wrong keys and unreadable frames get none. They also check
 * that the calling page's origin governs access and that replies for a replaced page are dropped
 * with a warning. The typed argument reader is checked too.
 */
#include "bridge/channel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "assets/scheme_handler.h"
#include "bridge/arguments.h"
#include "bridge/settle.h"
#include "services/fs_service.h"

namespace sorvia::bridge {

namespace {

// The run's invoke key; every frame must carry it, and no log line may contain it.
constexpr const char* kKey = "KEY-OF-THIS-RUN-0123";
const std::string kPage = std::string(assets::kAppOrigin) + "/index.html";

// Stands in for the credential service (its commands are granted) and fails in each way a service can:
// "get" throws where it runs, "set" throws on its worker, "delete" forgets its call.
struct FaultyService : Service {
  // Executor for the "set" failure; the fixture makes it inline, so the throw happens during
  // receive.
  Executor later;
  std::string_view name() const override { return "credentials"; }
  // "delete" returns true but never calls respond, so the channel itself must answer for it.
  bool handle(std::string_view command, const Call& call, const Respond& respond) override {
    if (command == "get") throw std::runtime_error("broken at once");
    if (command == "set") {
      answerOn(
          later, respond, call.command, []() -> Reply { throw std::runtime_error("broken later"); }, log);
      return true;
    }
    return command == "delete";
  }
  std::ostringstream log;
};

struct ChannelTest : ::testing::Test {
  FileScope scope;
  ServiceList services;
  std::ostringstream log;
  std::vector<std::function<void()>> mainLoop;  // jobs queued for the main loop, run by `settle`
  // The dispatcher knows the key and the app origin; the channel sends main-loop hops into
  // `mainLoop` and warnings into `warnings`.
  Dispatcher dispatcher{kKey, std::string(assets::kAppOrigin), services, log};
  std::vector<std::string> warnings;
  Channel channel{dispatcher, "main",
                  [this](std::function<void()> job) { mainLoop.push_back(std::move(job)); },
                  [this](const std::string& warning) { warnings.push_back(warning); }};
  FaultyService* faulty = nullptr;

  // Keeps a raw pointer to the faulty service so its log can be read after the list has taken
  // ownership.
  ChannelTest() {
    services.add(std::make_unique<FsService>(
        scope, [](std::function<void()> f) { f(); }, log));
    auto f = std::make_unique<FaultyService>();
    faulty = f.get();
    faulty->later = [](std::function<void()> f) { f(); };
    services.add(std::move(f));
  }

  // Builds a text frame: the arguments are encoded a second time as a JSON string under "a", the
  // headers stay an object, and the body is null.
  static std::string frame(const std::string& command, const nlohmann::json& args,
                           const nlohmann::json& headers = nlohmann::json::object(), const char* key = kKey) {
    return nlohmann::json{{"k", key}, {"c", command}, {"a", args.dump()}, {"h", headers}, {"b", nullptr}}
        .dump();
  }

  // The replies the page received for one frame, after the main loop ran.
  std::vector<nlohmann::json> send(const std::string& text) {
    std::vector<nlohmann::json> replies;
    channel.receive(text, kPage,
                    [&](const std::string& reply) { replies.push_back(nlohmann::json::parse(reply)); });
    runMainLoop();
    return replies;
  }

  // Runs jobs in first-in order, including jobs queued by earlier jobs, until none are left.
  void runMainLoop() {
    while (!mainLoop.empty()) {
      auto job = std::move(mainLoop.front());
      mainLoop.erase(mainLoop.begin());
      job();
    }
  }

  // Encodes every byte except ASCII letters and digits as %XX (a space becomes %20), so non-ASCII
  // path bytes travel as their UTF-8 bytes.
  static std::string percentEncoded(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += std::isalnum(c) ? std::string(1, static_cast<char>(c)) : std::string(buf);
    }
    return out;
  }
  static Bytes bytes(std::string_view s) { return Bytes(s.begin(), s.end()); }

  // A byte-port call: the headers go as JSON text, the args as raw text and the body as optional
  // bytes.
  static PortCall portCall(const std::string& command, std::string args,
                           std::optional<Bytes> body = std::nullopt,
                           const nlohmann::json& headers = nlohmann::json::object(), const char* key = kKey) {
    return PortCall{key, command, headers.dump(), std::move(args), std::move(body)};
  }

  // The replies the page received for one call through the bytes port, after the main loop ran.
  std::vector<PortReply> send(PortCall call) {
    std::vector<PortReply> replies;
    channel.receive(std::move(call), kPage, [&](PortReply reply) { replies.push_back(std::move(reply)); });
    runMainLoop();
    return replies;
  }
};

}  // namespace

TEST_F(ChannelTest, AFileUrlThatDecodesToMalformedTextIsStillAnswered) {
  // Once the header and once the file URL are decoded: "/tmp/%FF" names a path that is not UTF-8.
  const std::string replaced = "forbidden path: /tmp/\xEF\xBF\xBD";
  for (const auto& text :
       {frame("plugin:fs|read_file", {{"path", "file:///tmp/%FF"}}),
        frame("plugin:fs|read_text_file", {{"path", "file:///tmp/%FF"}}),
        frame("plugin:fs|write_file", {104, 105}, {{"path", "file%3A%2F%2F%2Ftmp%2F%25FF"}}),
        frame("plugin:fs|write_text_file", {104}, {{"path", "file%3A%2F%2F%2Ftmp%2F%25FF"}})}) {
    const auto replies = send(text);
    ASSERT_EQ(replies.size(), 1u) << text;
    // The reply is a forbidden-path error carrying the decoded path, with the byte that is not
    // UTF-8 given as the bytes in `replaced`.
    EXPECT_EQ(replies[0], (nlohmann::json{{"ok", false}, {"e", replaced}})) << text;
  }
  // Nothing is written under the undecodable name.
  EXPECT_FALSE(std::filesystem::exists("/tmp/\xFF"));
}

TEST_F(ChannelTest, FileBytesTravelThroughThePortAsBytes) {
  const auto dir = std::filesystem::temp_directory_path() / ("sorvia-channel-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "map ü.qvplan").string();
  // Allowed in the scope ahead of time, so reads and writes of this path pass the path check.
  scope.allow(path);
  const Bytes content = {0, 1, 0xfe, 0xff, '{', '}'};

  // For a port write, the path travels percent-encoded in a header and the raw bytes travel as the
  // body; the reply is JSON null.
  auto wrote = send(portCall("plugin:fs|write_file", "", content, {{"path", percentEncoded(path)}}));
  ASSERT_EQ(wrote.size(), 1u);
  EXPECT_EQ(wrote[0].kind, "json");
  EXPECT_EQ(wrote[0].body, bytes("null"));

  // Both reads, the text read included, come back as raw bytes through the port, so bytes that are
  // not text reach the page unchanged.
  for (const char* command : {"plugin:fs|read_file", "plugin:fs|read_text_file"}) {
    auto read = send(portCall(command, nlohmann::json{{"path", path}}.dump()));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].kind, "bytes");
    EXPECT_EQ(read[0].body, content);
  }
  std::filesystem::remove_all(dir);

  struct Case {
    PortCall call;
    std::string kind, body;
  };
  const std::string replaced = "\"forbidden path: /tmp/\xEF\xBF\xBD\"";
  std::vector<Case> cases;
  cases.push_back({portCall("plugin:fs|read_file", R"({"path":"file:///tmp/%FF"})"), "error", replaced});
  cases.push_back(
      {portCall("plugin:fs|write_file", "", bytes("hi"), {{"path", "file%3A%2F%2F%2Ftmp%2F%25FF"}}), "error",
       replaced});
  cases.push_back({portCall("plugin:fs|write_file", "", bytes("hi")), "error", "\"missing file path\""});
  // remove is not among the granted commands, so the ACL refuses it before any file work.
  cases.push_back({portCall("plugin:fs|remove", "", bytes("x")), "error",
                   "\"Command plugin:fs|remove not allowed by ACL\""});
  // Args that do not parse, args sent where a body was expected, and headers that do not parse all
  // give the same body error.
  cases.push_back({portCall("plugin:fs|read_file", "{"), "error", "\"unexpected invoke body\""});
  cases.push_back({portCall("plugin:fs|write_file", R"({"a":1})", std::nullopt, {{"path", "%2Ftmp%2Fx"}}),
                   "error", "\"unexpected invoke body\""});
  auto badHeaders = portCall("plugin:fs|write_file", "", bytes("x"));
  badHeaders.headers = "{";
  cases.push_back({std::move(badHeaders), "error", "\"unexpected invoke body\""});
  // A wrong key is dropped: answered only so that the page's side can let go of the call.
  cases.push_back(
      {portCall("plugin:fs|read_file", "{}", std::nullopt, {}, "KEY-OF-THIS-RUN-0124"), "dropped", ""});
  // An empty key is dropped just like a wrong one.
  cases.push_back({portCall("plugin:fs|read_file", "{}", std::nullopt, {}, ""), "dropped", ""});
  for (auto& c : cases) {
    const std::string label = c.call.command + " " + c.call.args;
    auto replies = send(std::move(c.call));
    ASSERT_EQ(replies.size(), 1u) << label;
    EXPECT_EQ(replies[0].kind, c.kind) << label;
    EXPECT_EQ(replies[0].body, bytes(c.body)) << label;
  }
  // The key never shows up in the log, even for refused calls.
  EXPECT_EQ(log.str().find("KEY-OF-THIS-RUN"), std::string::npos);
}

TEST_F(ChannelTest, EveryCallThatPassesTheKeyIsAnsweredOnce) {
  struct Case {
    std::string frame, error;
  };
  // Each failure of FaultyService becomes an ok-false reply naming the command: a throw in handle,
  // a throw on the worker, and a handler that returns true without answering.
  const std::vector<Case> cases = {
      {frame("plugin:credentials|get", {}), "Command plugin:credentials|get failed: broken at once"},
      {frame("plugin:credentials|set", {}), "Command plugin:credentials|set failed: broken later"},
      {frame("plugin:credentials|delete", {}), "Command plugin:credentials|delete ended without an answer"},
      // A lone surrogate is valid in the page's JSON but not in ours.
      {R"({"k":"KEY-OF-THIS-RUN-0123","c":"plugin:fs|read_file","a":"{\"path\":\"\\ud800\"}","h":{}})",
       "unexpected invoke body"},
  };
  for (const auto& c : cases) {
    const auto replies = send(c.frame);
    ASSERT_EQ(replies.size(), 1u) << c.frame;
    EXPECT_EQ(replies[0], (nlohmann::json{{"ok", false}, {"e", c.error}})) << c.frame;
  }
  // The worker-side failure goes to the service's own log through answerOn, and the immediate
  // throw goes to the dispatcher's log.
  EXPECT_NE(faulty->log.str().find("plugin:credentials|set failed on a worker: broken later"),
            std::string::npos);
  EXPECT_NE(log.str().find("plugin:credentials|get failed: broken at once"), std::string::npos);
}

TEST_F(ChannelTest, AWrongKeyOrAnUnreadableFrameIsNeverAnswered) {
  // A wrong key, text that is not JSON, and a frame holding only a key all get no reply at all,
  // unlike the byte port, which answers "dropped".
  for (const auto& text : {frame("plugin:credentials|delete", {}, {}, "KEY-OF-THIS-RUN-0124"),
                           std::string("not a frame"), std::string(R"({"k":"x"})")}) {
    EXPECT_TRUE(send(text).empty()) << text;
  }
  EXPECT_EQ(log.str().find("KEY-OF-THIS-RUN"), std::string::npos);
}

TEST_F(ChannelTest, TheCallerIsNamedByThePageItCameFrom) {
  std::vector<nlohmann::json> replies;
  channel.receive(frame("plugin:fs|read_file", {{"path", "/x"}}), "https://evil.example/index.html",
                  [&](const std::string& reply) { replies.push_back(nlohmann::json::parse(reply)); });
  // Runs the queued jobs directly, since this test calls receive itself instead of going through
  // send.
  for (auto& job : mainLoop) job();
  ASSERT_EQ(replies.size(), 1u);
  // A page from another origin is refused by the ACL, even for a command the app's page may use.
  EXPECT_EQ(replies[0]["e"], "Command plugin:fs|read_file not allowed by ACL");
  EXPECT_EQ(originOf("sorvia://app.localhost/index.html?x#y"), "sorvia://app.localhost");
  EXPECT_EQ(originOf("sorvia://app.localhost"), "sorvia://app.localhost");
  // about:blank has no origin, so it gives an empty string.
  EXPECT_EQ(originOf("about:blank"), "");
}

// A read whose work waits until the test lets it run, so that the page can be reloaded meanwhile.
struct ReloadTest : ChannelTest {
  // Jobs the FsService posted to its executor, held until doHeldWork runs them.
  std::vector<std::function<void()>> work;
  std::string path;
  const std::string secret = "the file's own words";

  ReloadTest() {
    // This FsService is added after the fixture's inline one; the two held jobs asserted below
    // show that the reads reach this one.
    services.add(std::make_unique<FsService>(
        scope, [this](std::function<void()> f) { work.push_back(std::move(f)); }, log));
    const auto dir = std::filesystem::temp_directory_path() / ("sorvia-reload-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    path = (dir / "held.qvplan").string();
    std::ofstream(path) << secret;
    scope.allow(path);
    channel.pageReplaced();  // the first page
  }
  ~ReloadTest() override { std::filesystem::remove_all(std::filesystem::path(path).parent_path()); }

  // Runs the held service work first, then the main-loop jobs it queued, which is where replies
  // reach the page.
  void doHeldWork() {
    for (auto& job : work) job();
    work.clear();
    runMainLoop();
  }
};

TEST_F(ReloadTest, AReplyForAPageSinceReloadedIsDroppedWithAWarning) {
  struct Case {
    const char* label;
    bool reloadWhileHeld;
  };
  for (const auto& c :
       {Case{"answered on the same page", false}, Case{"the page reloaded meanwhile", true}}) {
    warnings.clear();
    std::vector<std::string> replies;
    std::vector<PortReply> portReplies;
    channel.receive(frame("plugin:fs|read_file", {{"path", path}}), kPage,
                    [&](const std::string& reply) { replies.push_back(reply); });
    channel.receive(portCall("plugin:fs|read_text_file", nlohmann::json{{"path", path}}.dump()), kPage,
                    [&](PortReply reply) { portReplies.push_back(std::move(reply)); });
    runMainLoop();
    // Both reads are waiting on held work, so the reload can happen between the call and its
    // reply.
    ASSERT_EQ(work.size(), 2u) << c.label;
    // pageReplaced ties the earlier calls to a page that is gone, so their replies must not reach
    // the new one.
    if (c.reloadWhileHeld) channel.pageReplaced();
    doHeldWork();

    ASSERT_EQ(portReplies.size(), 1u) << c.label;
    if (!c.reloadWhileHeld) {
      ASSERT_EQ(replies.size(), 1u) << c.label;
      EXPECT_EQ(nlohmann::json::parse(replies[0])["ok"], true) << c.label;
      EXPECT_EQ(portReplies[0].kind, "bytes") << c.label;
      EXPECT_TRUE(warnings.empty()) << c.label;
      continue;
    }
    EXPECT_TRUE(replies.empty()) << c.label;
    // The bytes port's side lets go of the call without settling it.
    EXPECT_EQ(portReplies[0].kind, "dropped") << c.label;
    EXPECT_TRUE(portReplies[0].body.bytes().empty()) << c.label;
    // One warning for each dropped call, naming its command.
    ASSERT_EQ(warnings.size(), 2u) << c.label;
    EXPECT_NE(warnings[0].find("plugin:fs|read_file"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("reloaded"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("plugin:fs|read_text_file"), std::string::npos) << warnings[1];
    for (const auto& w : warnings) {
      // Never the call's arguments nor what the file holds.
      EXPECT_EQ(w.find(path), std::string::npos) << w;
      EXPECT_EQ(w.find("held.qvplan"), std::string::npos) << w;
      EXPECT_EQ(w.find(secret), std::string::npos) << w;
    }
  }
  // The new page's own calls are answered as usual.
  std::vector<std::string> replies;
  channel.receive(frame("plugin:fs|read_file", {{"path", path}}), kPage,
                  [&](const std::string& reply) { replies.push_back(reply); });
  doHeldWork();
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(replies[0])["ok"], true);
  // No new warning: calls made after the reload belong to the current page.
  EXPECT_EQ(warnings.size(), 2u);
}

TEST(Arguments, TypedAccessTakesOnlyTheRightType) {
  const auto args = nlohmann::json::parse(
      R"({"s":"text","b":true,"i":-3,"u":420,"big":4294967296,"f":1.5,"n":null,"o":{"x":1},"a":[1]})");
  EXPECT_EQ(argument<std::string>(args, "s"), "text");
  EXPECT_EQ(argument<bool>(args, "b"), true);
  EXPECT_EQ(argument<int>(args, "i"), -3);
  EXPECT_EQ(argument<unsigned>(args, "u"), 420u);
  EXPECT_EQ(argument<nlohmann::json>(args, "o"), (nlohmann::json{{"x", 1}}));
  struct Refused {
    const char* key;
    bool asText, asFlag, asInt, asUnsigned;
  };
  // Each field read as each type: only the matching type is accepted.
  for (const auto& r : std::vector<Refused>{{"s", true, false, false, false},
                                            {"b", false, true, false, false},
                                            {"i", false, false, true, false},
                                            {"u", false, false, true, true},
                                            {"big", false, false, false, false},
                                            {"f", false, false, false, false},
                                            {"n", false, false, false, false},
                                            {"missing", false, false, false, false},
                                            {"a", false, false, false, false}}) {
    EXPECT_EQ(argument<std::string>(args, r.key).has_value(), r.asText) << r.key;
    EXPECT_EQ(argument<bool>(args, r.key).has_value(), r.asFlag) << r.key;
    EXPECT_EQ(argument<int>(args, r.key).has_value(), r.asInt) << r.key;
    EXPECT_EQ(argument<unsigned>(args, r.key).has_value(), r.asUnsigned) << r.key;
  }
  // An array or a null document has no fields, so every lookup is empty.
  EXPECT_FALSE(argument<std::string>(nlohmann::json::array({"s"}), "s").has_value());
  EXPECT_FALSE(argument<std::string>(nlohmann::json(), "s").has_value());
}

}  // namespace sorvia::bridge

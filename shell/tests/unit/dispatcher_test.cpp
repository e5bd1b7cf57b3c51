/*
 * Tests the bridge from frame to answer. parseEnvelope turns a JSON frame into a Call. Dispatcher
 * checks the key, then the grant for command, origin and window, then hands the command to the
 * service of that name. renderReply turns the Reply back into JSON. AppBuilder is checked for how
 * re-registering orders the service names and for a fresh invoke key per builder.
 */
#include "bridge/dispatcher.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app_builder.h"
#include "assets/scheme_handler.h"
#include "bridge/envelope.h"
#include "services/fs_service.h"
#include "test_support.h"

namespace sorvia::bridge {

namespace {

using sorvia::testing::Collected;

// Declines every command but read_file by returning false, which the dispatcher answers as "not
// found" (the plugin:fs|exists case); read_file gets the JSON text "handled".
struct EchoService : Service {
  std::string_view name() const override { return "fs"; }
  bool handle(std::string_view command, const Call&, const Respond& respond) override {
    if (command != "read_file") return false;
    respond(Reply::json("handled"));
    return true;
  }
};

struct DispatcherTest : ::testing::Test {
  ServiceList services;
  std::ostringstream log;
  // services and log are declared above the dispatcher, so they exist when this initializer passes
  // them; the service is added only later, in the constructor, yet the cases expect it to be
  // found.
  Dispatcher dispatcher{"KEY-OF-THIS-RUN-0123", std::string(assets::kAppOrigin), services, log};
  DispatcherTest() { services.add(std::make_unique<EchoService>()); }
  // Builds a Call that passes every check by default: the run key, the app origin and window
  // "main"; each test changes only the field it varies.
  Call call(std::string command, std::string key = "KEY-OF-THIS-RUN-0123") {
    Call c;
    c.key = std::move(key);
    c.command = std::move(command);
    c.origin = std::string(assets::kAppOrigin);
    c.windowLabel = "main";
    return c;
  }
};

}  // namespace

TEST_F(DispatcherTest, WrongKeyIsNeverAnsweredAndNamesNoKey) {
  // A key one character off, an empty key and a one-character-short prefix must all be dropped, so
  // only an exact, whole match is accepted.
  for (const std::string key : {"KEY-OF-THIS-RUN-0124", "", "KEY-OF-THIS-RUN-012"}) {
    Collected got;
    EXPECT_EQ(dispatcher.dispatch(call("plugin:fs|read_file", key), got.respond()), Dispatched::Dropped);
    EXPECT_EQ(got.count, 0) << key;
  }
  const std::string text = log.str();
  EXPECT_NE(text.find("invalid invoke key"), std::string::npos);
  // The log names the failure but not the key, not even the prefix the wrong keys share with the
  // right one.
  EXPECT_EQ(text.find("KEY-OF-THIS-RUN"), std::string::npos);
}

TEST_F(DispatcherTest, ChecksInOrder) {
  struct Case {
    std::string command, origin, window, expected;
    bool unreadableArgs = false;
  };
  const std::string app(assets::kAppOrigin);
  // Read together the cases fix the order: a refused grant wins over unreadable arguments (last
  // case), and unreadable arguments are reported only once the grant passes; a granted command
  // with no service, or one its service declines, is "not found".
  const std::vector<Case> cases = {
      {"plugin:fs|read_file", app, "main", "handled"},
      {"plugin:fs|seek", app, "main", "Command plugin:fs|seek not allowed by ACL"},
      {"plugin:fs|remove", app, "main", "Command plugin:fs|remove not allowed by ACL"},
      {"plugin:fs|read_file", "http://evil.example", "main",
       "Command plugin:fs|read_file not allowed by ACL"},
      {"plugin:fs|read_file", app, "other", "Command plugin:fs|read_file not allowed by ACL"},
      {"plugin:fs|exists", app, "main", "Command plugin:fs|exists not found"},
      {"plugin:menu|new", app, "main", "Command plugin:menu|new not found"},
      {"nonsense", app, "main", "Command nonsense not allowed by ACL"},
      {"plugin:fs|read_file", app, "main", "unexpected invoke body", true},
      {"plugin:fs|remove", app, "main", "Command plugin:fs|remove not allowed by ACL", true},
  };
  for (const auto& c : cases) {
    Call x = call(c.command);
    x.origin = c.origin;
    x.windowLabel = c.window;
    x.unreadableArgs = c.unreadableArgs;
    Collected got;
    dispatcher.dispatch(x, got.respond());
    ASSERT_EQ(got.count, 1) << c.command;
    // Each call is answered exactly once, by its success text or its error text.
    EXPECT_EQ(got.reply->ok ? got.reply->value.get<std::string>() : got.reply->error, c.expected);
  }
}

TEST(ServiceRegistration, ReRegisteringMovesTheNameToTheEnd) {
  AppBuilder builder;
  auto none = [](AppRuntime&) -> std::unique_ptr<Service> { return nullptr; };
  builder.registerService("fs", none).registerService("dialog", none);
  EXPECT_EQ(builder.serviceNames(), (std::vector<std::string>{"fs", "dialog"}));
  builder.registerService("fs", none);
  EXPECT_EQ(builder.serviceNames(), (std::vector<std::string>{"dialog", "fs"}));
  AppBuilder other;
  // Each builder makes its own invoke key, and the bridge script given to the page carries it.
  EXPECT_NE(builder.invokeKey(), other.invokeKey());
  EXPECT_NE(builder.bridgeScript().find(builder.invokeKey()), std::string::npos);
  EXPECT_FALSE(builder.setup()().has_value());
}

// Frame fields: k key, c command, a arguments as JSON text or null, h string headers, b base64
// body; a non-string header reads as absent, and "AAEC/w==" decodes to bytes 0, 1, 2, 255.
TEST(Envelope, ParsesFramesAndRendersReplies) {
  const auto c = parseEnvelope(
      R"({"k":"key","c":"plugin:fs|write_file","a":null,"h":{"path":"%2Ftmp%2Fa","n":1},"b":"AAEC/w=="})");
  ASSERT_TRUE(c.has_value());
  EXPECT_EQ(c->key, "key");
  EXPECT_EQ(c->command, "plugin:fs|write_file");
  EXPECT_EQ(c->header("path"), "%2Ftmp%2Fa");
  EXPECT_FALSE(c->header("n").has_value());
  EXPECT_EQ(c->raw, (Bytes{0, 1, 2, 255}));
  const auto j = parseEnvelope(R"({"k":"key","c":"x","a":"{\"path\":\"/p\"}","h":{}})");
  ASSERT_TRUE(j.has_value());
  EXPECT_EQ(j->args["path"], "/p");
  EXPECT_FALSE(j->raw.has_value());
  // Refused outright: empty text, a non-object, a non-string key, a frame without a command.
  for (const char* bad : {"", "[]", "{\"k\":1,\"c\":\"x\"}", "{\"k\":\"x\"}"}) {
    EXPECT_FALSE(parseEnvelope(bad).has_value()) << bad;
  }
  // Arguments this side cannot read still make a call, so that the right key gets an answer.
  for (const char* unreadable : {R"({"k":"a","c":"b","a":"{"})", R"({"k":"a","c":"b","a":"\"\\ud800\""})"}) {
    const auto u = parseEnvelope(unreadable);
    ASSERT_TRUE(u.has_value()) << unreadable;
    EXPECT_TRUE(u->unreadableArgs) << unreadable;
  }
  EXPECT_FALSE(j->unreadableArgs);
  EXPECT_EQ(renderReply(Reply::json(nullptr)), R"({"ok":true,"v":null})");
  EXPECT_EQ(renderReply(Reply::raw(Bytes{0, 1, 2, 255})), R"({"ok":true,"b64":"AAEC/w=="})");
  EXPECT_EQ(renderReply(Reply::fail("forbidden path: /x")), R"({"e":"forbidden path: /x","ok":false})");
}

TEST(Envelope, RepliesAreAlwaysEncodable) {
  // An error text keeps what it can: malformed bytes become U+FFFD.
  EXPECT_EQ(renderReply(Reply::fail("forbidden path: /tmp/\xFF")),
            "{\"e\":\"forbidden path: /tmp/\xEF\xBF\xBD\",\"ok\":false}");
  // A value that is not UTF-8 would reach the page altered: it answers an error instead.
  const auto bad = nlohmann::json::parse(renderReply(Reply::json("/tmp/\xFF")));
  EXPECT_EQ(bad["ok"], false);
  // rfind at position 0 matches only at the start, so this checks the error begins with that
  // prefix.
  EXPECT_EQ(bad["e"].get<std::string>().rfind("the reply could not be encoded: ", 0), 0u);
}

}  // namespace sorvia::bridge

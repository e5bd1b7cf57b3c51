/*
 * Drives a whole Application over a scripted desktop whose executors and main-loop hops run at
 * once on the calling thread, so each page call is answered before onMessage returns. It checks
 * the registered service names, the webview spec handed to createWindow, and calls through several
 * services, whose replies carry a value under "v" or an error under "e". The clipboard and
 * file-system checks show that page access follows user acts: a paste key, or a file chosen in the
 * open dialog.
 */
#include "application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "services/shell_services.h"

namespace sorvia {

namespace {

// A desktop that runs everything at once on the calling thread and answers dialogs from a script.
struct ScriptedDesktop : platform::Desktop {
  // Open answers with whatever the test last put in `openAnswer`; save always answers as
  // cancelled.
  struct Dialogs : FileDialogs {
    std::vector<std::string> openAnswer;
    void open(const DialogRequest&, std::function<void(std::vector<std::string>)> done) override {
      done(openAnswer);
    }
    void save(const DialogRequest&, std::function<void(std::optional<std::string>)> done) override {
      done(std::nullopt);
    }
    void message(const std::string&) override {}
  } fileDialogs;
  // Every secret call fails with "no store", which the credentials call must pass back to the page
  // as its error.
  struct NoSecrets : SecretStore {
    std::optional<SecretError> store(const std::string&, const std::string&) override {
      return SecretError{"no store"};
    }
    std::variant<std::optional<std::string>, SecretError> lookup(const std::string&) override {
      return SecretError{"no store"};
    }
    std::optional<SecretError> clear(const std::string&) override { return SecretError{"no store"}; }
  } noSecrets;
  struct FixedClipboard : Clipboard {
    void readImage(std::function<std::optional<std::string>(const std::vector<std::string>&)>,
                   std::function<void(std::optional<bridge::Bytes>)> done) override {
      done(std::nullopt);
    }
    void readText(std::function<void(std::optional<std::string>)> done) override { done("copied elsewhere"); }
  } fixedClipboard;
  platform::WebviewSpec created;

  FileDialogs& dialogs() override { return fileDialogs; }
  SecretStore& secrets() override { return noSecrets; }
  Clipboard& clipboard() override { return fixedClipboard; }
  // Both executors run the job inline, so background work finishes before the call that posted it
  // returns.
  bridge::Executor workers() override {
    return [](std::function<void()> f) { f(); };
  }
  bridge::Executor serialWorker() override {
    return [](std::function<void()> f) { f(); };
  }
  void onMainThread(std::function<void()> job) override { job(); }
  std::optional<std::string> loadWebview() override { return std::nullopt; }
  void showMissingRuntimeDialog() override {}
  void warnInPage(const std::string&) override {}
  std::optional<std::string> createWindow(const platform::WebviewSpec& spec,
                                          platform::WebviewHost&) override {
    created = spec;
    return std::nullopt;
  }
  void run(std::function<void()> firstPass) override { firstPass(); }
  void quit() override {}
};

}  // namespace

TEST(Application, ThePagesCallsReachEveryRegisteredService) {
  AppBuilder builder;
  registerShellServices(builder);
  EXPECT_EQ(builder.serviceNames(),
            (std::vector<std::string>{"window", "app", "fs", "dialog", "credentials", "clipboard", "autosave",
                                      "history", "pictures"}));

  ScriptedDesktop desktop;
  // Builds the real start-up context from the embedded assets, so this throws if they lack
  // /index.html.
  Application app(buildStartupContext(assets::embeddedAssets()), builder, desktop);
  app.setup();
  EXPECT_EQ(desktop.created.window.label, "main");
  EXPECT_EQ(desktop.created.startUrl, "sorvia://app.localhost/index.html");
  ASSERT_EQ(desktop.created.userScripts.size(), 2u);
  // The first user script carries the invoke key, which every frame below must repeat to be
  // accepted.
  EXPECT_NE(desktop.created.userScripts[0].find(builder.invokeKey()), std::string::npos);

  // Sends one frame as the page at the app origin and expects exactly one reply, parsed as JSON.
  const auto call = [&](const std::string& command, const nlohmann::json& args) {
    std::vector<std::string> replies;
    const auto frame =
        nlohmann::json{{"k", builder.invokeKey()}, {"c", command}, {"a", args.dump()}, {"h", {}}};
    app.onMessage(frame.dump(), "sorvia://app.localhost/index.html",
                  [&](const std::string& r) { replies.push_back(r); });
    EXPECT_EQ(replies.size(), 1u) << command;
    return replies.empty() ? nlohmann::json() : nlohmann::json::parse(replies[0]);
  };
  EXPECT_EQ(call("plugin:window|title", {})["v"], "Sorvia");
  EXPECT_EQ(call("plugin:app|version", {})["v"], "0.1.3");
  EXPECT_EQ(call("plugin:credentials|get", {{"name", "p"}})["e"], "no store");

  // The clipboard opens to one read after each paste key the window saw.
  EXPECT_EQ(call("plugin:clipboard|read_text", {})["e"], kPasteRefused);
  app.onPasteKey();
  EXPECT_EQ(call("plugin:clipboard|read_text", {})["v"], "copied elsewhere");
  EXPECT_EQ(call("plugin:clipboard|read_text", {})["e"], kPasteRefused);

  const auto path = std::filesystem::temp_directory_path() / "sorvia-application-test.qvplan";
  std::ofstream(path) << "{}";
  // Before any dialog has picked it, the path lies outside what the page may read.
  EXPECT_EQ(call("plugin:fs|read_file", {{"path", path.string()}})["e"], "forbidden path: " + path.string());
  // Choosing the file in the open dialog grants the page access to it, so the same read then
  // succeeds and returns the content under "b64".
  desktop.fileDialogs.openAnswer = {path.string()};
  EXPECT_EQ(call("plugin:dialog|open", {{"options", {}}})["v"], path.string());
  EXPECT_EQ(call("plugin:fs|read_file", {{"path", path.string()}})["b64"], "e30=");
  std::filesystem::remove(path);
}

}  // namespace sorvia

/*
 * Builds the page scripts from the embedded texts; the bridge script gets the app origin, the
 * channel name and this run's invoke key in place of its placeholders.
 */
#include "bridge_script.h"

#include "page_scripts.h"

namespace sorvia::bridge {

namespace {

void replaceAll(std::string& s, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text, so a replacement that contains its own placeholder
  // is not replaced again.
  for (auto pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size())) {
    s.replace(pos, from.size(), to);
  }
}

}  // namespace

std::string bridgeScript(std::string_view invokeKey, std::string_view appOrigin) {
  std::string s(page::kShellInternals);
  replaceAll(s, "__SHELL_ORIGIN__", appOrigin);
  replaceAll(s, "__SHELL_CHANNEL__", kChannelName);
  replaceAll(s, "__SHELL_KEY_VALUE__", invokeKey);
  return s;
}

std::string alertOverrideScript() { return std::string(page::kAlertOverride); }

}  // namespace sorvia::bridge

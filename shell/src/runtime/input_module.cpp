#include "input_module.h"

#include <vector>

namespace sorvia {

namespace {

// The quoted fields of one line of the cache, unescaped as far as ids need.
std::vector<std::string> quotedFields(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  while ((at = line.find('"', at)) != std::string_view::npos) {
    std::string field;
    std::size_t i = at + 1;
    for (; i < line.size() && line[i] != '"'; ++i) {
      if (line[i] == '\\' && i + 1 < line.size()) ++i;
      field += line[i];
    }
    if (i >= line.size()) break;
    fields.push_back(std::move(field));
    at = i + 1;
  }
  return fields;
}

bool nonEmpty(const std::optional<std::string>& v) { return v && !v->empty(); }

// GTK goes to Wayland when a compositor is there and GDK_BACKEND does not put X11 first.
bool onWayland(const InputModuleEnvironment& env) {
  if (!nonEmpty(env.waylandDisplay)) return false;
  if (!nonEmpty(env.gdkBackend)) return true;
  const std::string first = env.gdkBackend->substr(0, env.gdkBackend->find(','));
  return first == "wayland" || first == "*";
}

std::optional<std::string> framework(const std::optional<std::string>& xmodifiers) {
  if (!xmodifiers) return std::nullopt;
  const auto at = xmodifiers->find("@im=");
  if (at == std::string::npos) return std::nullopt;
  const auto start = at + 4;
  std::string name = xmodifiers->substr(start, xmodifiers->find('@', start) - start);
  if (name.empty()) return std::nullopt;
  return name;
}

}  // namespace

std::set<std::string> inputModulesInCache(std::string_view cacheText) {
  std::set<std::string> ids;
  std::size_t start = 0;
  while (start < cacheText.size()) {
    std::size_t end = cacheText.find('\n', start);
    if (end == std::string_view::npos) end = cacheText.size();
    const auto line = cacheText.substr(start, end - start);
    start = end + 1;
    if (line.empty() || line.front() == '#') continue;
    // A module's file stands alone on its line; each context it offers is a line of five fields.
    const auto fields = quotedFields(line);
    if (fields.size() >= 5 && !fields[0].empty()) ids.insert(fields[0]);
  }
  return ids;
}

std::optional<std::string> chooseInputModule(const InputModuleEnvironment& env,
                                             const std::set<std::string>& installed) {
  if (nonEmpty(env.imModule) && *env.imModule != "xim") return std::nullopt;
  if (onWayland(env) && !nonEmpty(env.imModule)) return std::nullopt;
  if (const auto name = framework(env.xmodifiers); name && *name != "none" && installed.contains(*name))
    return name;
  return std::string(kSimpleInputModule);
}

}  // namespace sorvia

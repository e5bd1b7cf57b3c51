#include "dialog_service.h"

#include <cctype>

namespace sorvia {

using bridge::Reply;

std::string caseInsensitiveGlob(const std::string& extension) {
  std::string out = "*.";
  for (unsigned char c : extension) {
    if (std::isalpha(c)) {
      out += '[';
      out += static_cast<char>(std::tolower(c));
      out += static_cast<char>(std::toupper(c));
      out += ']';
    } else if (c == '*' || c == '?' || c == '[' || c == ']') {
      out += '[';
      out += static_cast<char>(c);
      out += ']';
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

DialogRequest dialogRequest(const nlohmann::json& options, bool forSave) {
  DialogRequest r;
  if (!options.is_object()) {
    r.filters.push_back({"All Files", {"*"}});
    return r;
  }
  auto text = [&](const char* key) {
    return options.contains(key) && options[key].is_string() ? options[key].get<std::string>()
                                                             : std::string();
  };
  auto flag = [&](const char* key) {
    return options.contains(key) && options[key].is_boolean() && options[key].get<bool>();
  };
  r.title = text("title");
  if (options.contains("filters") && options["filters"].is_array()) {
    for (const auto& f : options["filters"]) {
      if (!f.is_object()) continue;
      DialogFilter filter;
      filter.name = f.contains("name") && f["name"].is_string() ? f["name"].get<std::string>() : "";
      if (f.contains("extensions") && f["extensions"].is_array()) {
        for (const auto& e : f["extensions"]) {
          if (!e.is_string()) continue;
          const auto ext = e.get<std::string>();
          if (r.defaultExtension.empty() && r.filters.empty() && ext != "*") r.defaultExtension = ext;
          filter.patterns.push_back(ext == "*" ? "*" : caseInsensitiveGlob(ext));
        }
      }
      if (!filter.patterns.empty()) r.filters.push_back(std::move(filter));
    }
  }
  if (r.filters.empty()) r.filters.push_back({"All Files", {"*"}});
  if (!forSave) {
    r.multiple = flag("multiple");
    r.directory = flag("directory");
  }
  const std::string defaultPath = text("defaultPath");
  const auto slash = defaultPath.rfind('/');
  if (slash == std::string::npos) {
    if (forSave) r.currentName = defaultPath;
  } else {
    r.folder = defaultPath.substr(0, slash == 0 ? 1 : slash);
    if (forSave) r.currentName = defaultPath.substr(slash + 1);
  }
  return r;
}

std::string withDefaultExtension(const std::string& path, const std::string& extension) {
  if (extension.empty()) return path;
  const auto slash = path.rfind('/');
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  return base.find('.') == std::string::npos ? path + "." + extension : path;
}

bool DialogService::handle(std::string_view command, const bridge::Call& call,
                           const bridge::Respond& respond) {
  const nlohmann::json options =
      call.args.is_object() && call.args.contains("options") ? call.args["options"] : nlohmann::json();
  if (command == "open") {
    const auto request = dialogRequest(options, false);
    dialogs_.open(request, [this, respond, multiple = request.multiple](std::vector<std::string> paths) {
      if (paths.empty()) return respond(Reply::json(nullptr));
      for (const auto& p : paths) scope_.allow(p);
      respond(Reply::json(multiple ? nlohmann::json(paths) : nlohmann::json(paths.front())));
    });
    return true;
  }
  if (command == "save") {
    const auto request = dialogRequest(options, true);
    dialogs_.save(request, [this, respond, ext = request.defaultExtension](std::optional<std::string> path) {
      if (!path) return respond(Reply::json(nullptr));
      const std::string chosen = withDefaultExtension(*path, ext);
      scope_.allow(chosen);
      respond(Reply::json(chosen));
    });
    return true;
  }
  if (command == "message") {
    const auto& a = call.args;
    std::string text;
    if (a.is_object() && a.contains("message"))
      text = a["message"].is_string() ? a["message"].get<std::string>() : a["message"].dump();
    dialogs_.message(text);
    respond(Reply::json(nullptr));
    return true;
  }
  return false;
}

}  // namespace sorvia

/*
 * Turns the page's dialog options into a DialogRequest, starts it in the best existing folder and
 * hands it to FileDialogs, whose callbacks answer the page. Each path the user picks goes to the
 * FileScope and sets the folder a later dialog falls back to, kept under a mutex.
 */
#include "dialog_service.h"

#include <cctype>
#include <filesystem>

#include "bridge/arguments.h"

namespace sorvia {

using bridge::Reply;

std::string caseInsensitiveGlob(const std::string& extension) {
  std::string out = "*.";
  for (unsigned char c : extension) {
    // Letters become a class of both cases, "qvplan" giving "*.[qQ][vV][pP][lL][aA][nN]"; glob
    // characters are bracketed so they match only themselves, "a?" giving "*.[aA][?]".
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
  using bridge::argument;
  DialogRequest r;
  r.title = argument<std::string>(options, "title").value_or("");
  // Fields of the wrong type count as absent, one by one: a bad filter drops only that filter.
  const auto filters = argument<nlohmann::json>(options, "filters");
  for (const auto& f : filters && filters->is_array() ? *filters : nlohmann::json::array()) {
    DialogFilter filter;
    filter.name = argument<std::string>(f, "name").value_or("");
    const auto extensions = argument<nlohmann::json>(f, "extensions");
    for (const auto& e : extensions && extensions->is_array() ? *extensions : nlohmann::json::array()) {
      if (!e.is_string()) continue;
      const auto ext = e.get<std::string>();
      // Set only while no filter is kept yet and never from "*": with filters
      // [{ext:[]},{ext:["*","svg"]}] the default is "svg".
      if (r.defaultExtension.empty() && r.filters.empty() && ext != "*") r.defaultExtension = ext;
      filter.patterns.push_back(ext == "*" ? "*" : caseInsensitiveGlob(ext));
    }
    if (!filter.patterns.empty()) r.filters.push_back(std::move(filter));
  }
  // With no usable filter the dialog still offers every file.
  if (r.filters.empty()) r.filters.push_back({"All Files", {"*"}});
  // Saving picks one file, so multiple and directory stay false.
  if (!forSave) {
    r.multiple = argument<bool>(options, "multiple").value_or(false);
    r.directory = argument<bool>(options, "directory").value_or(false);
  }
  const std::string defaultPath = argument<std::string>(options, "defaultPath").value_or("");
  const auto slash = defaultPath.rfind('/');
  // For "/home/u/map.qvplan" the start folder is "/home/u" and a save's name "map.qvplan"; a bare
  // "map.qvplan" only fills the save's name.
  if (slash == std::string::npos) {
    if (forSave) r.currentName = defaultPath;
  } else {
    r.folder = folderOf(defaultPath);
    if (forSave) r.currentName = defaultPath.substr(slash + 1);
  }
  return r;
}

std::string withDefaultExtension(const std::string& path, const std::string& extension) {
  if (extension.empty()) return path;
  const auto slash = path.rfind('/');
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  // A folder typed as the name has no name to add to: writing it then fails and says so, where ".ext"
  // would be written into it as a hidden file.
  if (base.empty()) return path;
  // Only the last component is checked: "/a.b/map" becomes "/a.b/map.qvplan", while "/a/map.v1"
  // stays as it is.
  return base.find('.') == std::string::npos ? path + "." + extension : path;
}

std::string startFolder(const std::string& documentFolder, const std::string& lastUsed,
                        const std::string& home, const std::function<bool(const std::string&)>& isFolder) {
  for (const std::string* candidate : {&documentFolder, &lastUsed, &home}) {
    // Relative paths and folders that are gone fall through to the next candidate, in the given
    // order.
    if (!candidate->empty() && candidate->front() == '/' && isFolder(*candidate)) return *candidate;
  }
  return {};
}

std::string folderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  // A path in the root keeps its slash: "/map" gives "/", not an empty folder.
  return path.substr(0, slash == 0 ? 1 : slash);
}

namespace {

bool isFolder(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::is_directory(path, ignored);
}

}  // namespace

DialogRequest DialogService::startingWhereItShould(DialogRequest request) const {
  std::lock_guard lock(m_);
  // lastUsed_ is read under the lock because remember writes it from dialog callbacks.
  request.folder = startFolder(request.folder, lastUsed_, home_, isFolder);
  return request;
}

void DialogService::remember(const std::string& chosen) {
  scope_.allow(chosen);
  std::lock_guard lock(m_);
  lastUsed_ = folderOf(chosen);
}

bool DialogService::handle(std::string_view command, const bridge::Call& call,
                           const bridge::Respond& respond) {
  const nlohmann::json options = bridge::argument<nlohmann::json>(call.args, "options").value_or(nullptr);
  if (command == "open") {
    const auto request = startingWhereItShould(dialogRequest(options, false));
    dialogs_.open(request, [this, respond, multiple = request.multiple](std::vector<std::string> paths) {
      if (paths.empty()) return respond(Reply::json(nullptr));
      // Every picked path is remembered, so the folder of the last one becomes lastUsed_.
      for (const auto& p : paths) remember(p);
      // Without "multiple" only the first path is returned, as a bare string.
      respond(Reply::json(multiple ? nlohmann::json(paths) : nlohmann::json(paths.front())));
    });
    return true;
  }
  if (command == "save") {
    const auto request = startingWhereItShould(dialogRequest(options, true));
    dialogs_.save(request, [this, respond, ext = request.defaultExtension](std::optional<std::string> path) {
      if (!path) return respond(Reply::json(nullptr));
      // The extension is added before remembering, so the scope and the page get the name the file
      // will have.
      const std::string chosen = withDefaultExtension(*path, ext);
      remember(chosen);
      respond(Reply::json(chosen));
    });
    return true;
  }
  if (command == "message") {
    // Whatever the page passed is shown: a text as it is, any other value as its JSON.
    const auto given = bridge::argument<nlohmann::json>(call.args, "message");
    std::string text;
    // The replace handler substitutes invalid UTF-8 instead of throwing; a missing message shows
    // an empty text.
    if (given)
      text = given->is_string() ? given->get<std::string>()
                                : given->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    dialogs_.message(text);
    // Answered at once, not when the user presses OK.
    respond(Reply::json(nullptr));
    return true;
  }
  return false;
}

}  // namespace sorvia

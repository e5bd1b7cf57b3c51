/*
 * Trims a web view's context menu to an allow-list of editing and copy actions and returns the
 * indices of the entries to keep. The per-action test decides each item, keeping Inspect Element
 * only when devtools is on. The index walk keeps a separator only when kept items lie on both
 * sides of it.
 */
#include "context_menu_policy.h"

namespace sorvia::platform {

namespace {

bool kept(WebKitContextMenuAction action, bool devtools) {
  switch (action) {
    case WEBKIT_CONTEXT_MENU_ACTION_CUT:
    case WEBKIT_CONTEXT_MENU_ACTION_COPY:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT:
    case WEBKIT_CONTEXT_MENU_ACTION_DELETE:
    case WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL:
    case WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS:
    case WEBKIT_CONTEXT_MENU_ACTION_UNICODE:
    case WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI:
    case WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS:
    case WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND:
    case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING:
    case WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING:
    case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_GRAMMAR:
    case WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD:
    case WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_TO_CLIPBOARD:
      return true;
    case WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT:
      return devtools;
    default:
      // An allow-list: an item a later engine adds stays out until it is known to be harmless.
      return false;
  }
}

}  // namespace

std::vector<std::size_t> keptMenuEntries(const std::vector<MenuEntry>& entries, bool devtools) {
  std::vector<std::size_t> out;
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t gap = kNone;  // the last separator since the last kept item
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].separator) {
      // A separator before the first kept item is dropped, and of several in a row only the last
      // is remembered.
      if (!out.empty()) gap = i;
      continue;
    }
    if (!kept(entries[i].action, devtools)) continue;
    // Trace for [Copy, sep, Reload, sep, Paste, sep]: the result is {0, 3, 4}, so the trailing
    // separator is never pushed and the indices stay ascending.
    if (gap != kNone) out.push_back(gap);
    gap = kNone;
    out.push_back(i);
  }
  return out;
}

}  // namespace sorvia::platform

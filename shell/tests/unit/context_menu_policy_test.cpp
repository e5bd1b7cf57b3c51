/*
 * Tests keptMenuEntries, which takes the entries of a WebKit context menu plus a flag and returns
 * the indexes of the entries to keep, in order. Navigation and link or image actions are dropped,
 * while editing actions stay. Separators are kept only between two kept groups, so none leads,
 * trails or doubles up. With the flag true, the inspect-element entry is kept as well.
 */
#include "context_menu_policy.h"

#include <gtest/gtest.h>

namespace sorvia::platform {

namespace {

// item builds a plain action entry, and kSeparator is the one shape used for separators: no action
// and the separator flag set.
MenuEntry item(WebKitContextMenuAction action) { return {action, false}; }
const MenuEntry kSeparator{WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION, true};

TEST(ContextMenuPolicy, TheMapsMenuOfNavigationItemsOpensNothing) {
  const std::vector<MenuEntry> map{
      item(WEBKIT_CONTEXT_MENU_ACTION_GO_BACK), item(WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD),
      item(WEBKIT_CONTEXT_MENU_ACTION_STOP), item(WEBKIT_CONTEXT_MENU_ACTION_RELOAD)};
  // The same result for both flag values shows that the flag does not bring back navigation items.
  EXPECT_TRUE(keptMenuEntries(map, false).empty());
  EXPECT_TRUE(keptMenuEntries(map, true).empty());
  const std::vector<MenuEntry> link{item(WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK),
                                    item(WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW),
                                    item(WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK),
                                    item(WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD),
                                    kSeparator,
                                    item(WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW),
                                    item(WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK),
                                    item(WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_URL_TO_CLIPBOARD),
                                    item(WEBKIT_CONTEXT_MENU_ACTION_CUSTOM)};
  // Only copy-link at index 3 survives. The separator at 4 is dropped because nothing kept follows
  // it.
  EXPECT_EQ(keptMenuEntries(link, false), (std::vector<std::size_t>{3}));
}

TEST(ContextMenuPolicy, ATextFieldKeepsItsEditingItemsAndTheirGroups) {
  const std::vector<MenuEntry> field{
      item(WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS),       // 0
      kSeparator,                                            // 1
      item(WEBKIT_CONTEXT_MENU_ACTION_CUT),                  // 2
      item(WEBKIT_CONTEXT_MENU_ACTION_COPY),                 // 3
      item(WEBKIT_CONTEXT_MENU_ACTION_PASTE),                // 4
      item(WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT),  // 5
      item(WEBKIT_CONTEXT_MENU_ACTION_DELETE),               // 6
      kSeparator,                                            // 7
      item(WEBKIT_CONTEXT_MENU_ACTION_RELOAD),               // 8
      kSeparator,                                            // 9
      item(WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL),           // 10
      kSeparator,                                            // 11
      item(WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI),         // 12
      item(WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS),        // 13
      item(WEBKIT_CONTEXT_MENU_ACTION_UNICODE),              // 14
      kSeparator,                                            // 15
      item(WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT),      // 16
  };
  // One separator where the dropped group stood, none at the end.
  EXPECT_EQ(keptMenuEntries(field, false),
            (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14}));
  // The flag adds index 16, which with the separator at 15 means the last group is no longer
  // dropped.
  EXPECT_EQ(keptMenuEntries(field, true).back(), 16u);
}

TEST(ContextMenuPolicy, NoSeparatorLeadsOrStandsAlone) {
  const std::vector<MenuEntry> entries{kSeparator, item(WEBKIT_CONTEXT_MENU_ACTION_GO_BACK),
                                       kSeparator, item(WEBKIT_CONTEXT_MENU_ACTION_COPY),
                                       kSeparator, kSeparator};
  // Trace: separator 0 leads and go-back 1 is dropped. Separator 2 would then lead, so it goes
  // too. Copy 3 is kept, and separators 4 and 5 would trail, so both go.
  EXPECT_EQ(keptMenuEntries(entries, false), (std::vector<std::size_t>{3}));
  // A menu of only separators keeps nothing.
  EXPECT_TRUE(keptMenuEntries({kSeparator, kSeparator}, false).empty());
}

}  // namespace

}  // namespace sorvia::platform

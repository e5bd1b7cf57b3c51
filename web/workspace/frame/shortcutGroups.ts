// The rows of the shortcut help, rebuilt in the current language at every drawing.
import type { MessageKey } from '../../i18n';

export interface ShortcutRow {
  keys: readonly string[];
  label: string;
  hint?: string;
}

export interface ShortcutGroup {
  heading: string;
  rows: ShortcutRow[];
}

type RowSpec = readonly [keys: readonly string[], label: MessageKey, hint?: MessageKey];

// Key caps are shown as written in both languages, "点击" and "方向键" included.
const GROUPS: readonly (readonly [MessageKey, readonly RowSpec[]])[] = [
  [
    'shortcuts.group.file',
    [
      [['Ctrl', 'N'], 'shortcuts.newDocTab'],
      [['Ctrl', 'Alt', 'T'], 'shortcuts.newTab'],
      [['Ctrl', 'Alt', 'W'], 'shortcuts.closeTab', 'shortcuts.closeTabHint'],
      [['Ctrl', 'O'], 'shortcuts.openFile'],
      [['Ctrl', 'S'], 'shortcuts.save'],
    ],
  ],
  [
    'shortcuts.group.node',
    [
      [['Tab'], 'shortcuts.addChild'],
      [['Enter'], 'shortcuts.addSibling'],
      [['Shift', 'Tab'], 'shortcuts.addParent'],
      [['F2'], 'shortcuts.editText', 'shortcuts.editTextHint'],
      [['Esc'], 'shortcuts.escape'],
      [['Delete'], 'shortcuts.deleteNode'],
      [['Ctrl', '.'], 'shortcuts.toggleCollapse'],
    ],
  ],
  [
    'shortcuts.group.richText',
    [
      [['Ctrl', 'B'], 'shortcuts.bold'],
      [['Ctrl', 'I'], 'shortcuts.italic'],
      [['Ctrl', 'K'], 'shortcuts.insertLink'],
    ],
  ],
  [
    'shortcuts.group.undo',
    [
      [['Ctrl', 'Z'], 'shortcuts.undo'],
      [['Ctrl', 'Shift', 'Z'], 'shortcuts.redo', 'shortcuts.redoHint'],
      [['Ctrl', 'A'], 'shortcuts.selectAll'],
      [['Shift', '点击'], 'shortcuts.multiSelect'],
    ],
  ],
  [
    'shortcuts.group.view',
    [
      [['Ctrl', '0'], 'shortcuts.fitWindow'],
      [['Ctrl', '+'], 'shortcuts.zoomIn', 'shortcuts.zoomInHint'],
      [['Ctrl', '-'], 'shortcuts.zoomOut'],
      [['Ctrl', 'E'], 'shortcuts.centerFocus'],
    ],
  ],
  [
    'shortcuts.group.search',
    [
      [['Ctrl', 'F'], 'shortcuts.search'],
      [['Enter'], 'shortcuts.searchNext', 'shortcuts.searchNextHint'],
      [['Shift', 'Enter'], 'shortcuts.searchPrev', 'shortcuts.searchPrevHint'],
      [['Ctrl', 'K'], 'shortcuts.cmdPalette', 'shortcuts.cmdPaletteHint'],
      [['Ctrl', 'Shift', 'M'], 'shortcuts.openNote'],
      [['Ctrl', 'Shift', 'H'], 'shortcuts.openHistory'],
      [['Ctrl', 'Shift', 'I'], 'shortcuts.openAiSettings'],
      [['Ctrl', 'J'], 'shortcuts.aiAssist'],
    ],
  ],
  [
    'shortcuts.group.nav',
    [
      [['↑'], 'shortcuts.navUp'],
      [['↓'], 'shortcuts.navDown'],
      [['←'], 'shortcuts.navLeft'],
      [['→'], 'shortcuts.navRight'],
      [['Shift', '方向键'], 'shortcuts.extendSelect'],
    ],
  ],
  ['shortcuts.group.help', [[['?'], 'shortcuts.openHelp', 'shortcuts.openHelpHint']]],
];

export function shortcutGroups(t: (key: MessageKey) => string): ShortcutGroup[] {
  return GROUPS.map(([heading, rows]) => ({
    heading: t(heading),
    rows: rows.map(([keys, label, hint]) =>
      hint ? { keys, label: t(label), hint: t(hint) } : { keys, label: t(label) },
    ),
  }));
}

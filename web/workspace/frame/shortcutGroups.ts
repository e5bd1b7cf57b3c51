// The rows of the shortcut help, rebuilt in the current language at every drawing: one row per command
// the registry gives a help entry, and the keys that act inside the topic editor, the search bar and
// with the pointer.
import { chordCaps, type Command, type HelpGroup } from '../../canvas/editor/command';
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

interface RowSpec {
  group: HelpGroup;
  order: number;
  keys: readonly string[];
  label: MessageKey;
  hint?: MessageKey;
}

const GROUPS: readonly (readonly [HelpGroup, MessageKey])[] = [
  ['file', 'shortcuts.group.file'],
  ['node', 'shortcuts.group.node'],
  ['richText', 'shortcuts.group.richText'],
  ['undo', 'shortcuts.group.undo'],
  ['view', 'shortcuts.group.view'],
  ['search', 'shortcuts.group.search'],
  ['nav', 'shortcuts.group.nav'],
  ['help', 'shortcuts.group.help'],
];

// Not window commands: keys of the topic editor and the search field, and pointer gestures.
// Key caps are shown as written in both languages, "点击" and "方向键" included.
const OTHER_ROWS: readonly RowSpec[] = [
  { group: 'richText', order: 1, keys: ['Ctrl', 'B'], label: 'shortcuts.bold' },
  { group: 'richText', order: 2, keys: ['Ctrl', 'I'], label: 'shortcuts.italic' },
  { group: 'richText', order: 3, keys: ['Ctrl', 'K'], label: 'shortcuts.insertLink' },
  { group: 'undo', order: 4, keys: ['Shift', '点击'], label: 'shortcuts.multiSelect' },
  {
    group: 'search',
    order: 2,
    keys: ['Enter'],
    label: 'shortcuts.searchNext',
    hint: 'shortcuts.searchNextHint',
  },
  {
    group: 'search',
    order: 3,
    keys: ['Shift', 'Enter'],
    label: 'shortcuts.searchPrev',
    hint: 'shortcuts.searchPrevHint',
  },
  { group: 'nav', order: 5, keys: ['Shift', '方向键'], label: 'shortcuts.extendSelect' },
];

function commandRow(command: Command): RowSpec | null {
  const chord = command.keys?.[0];
  if (!command.help || !chord) return null;
  const { group, order, label = command.title } = command.help;
  return { group, order, keys: chordCaps(chord), label, hint: command.hint };
}

export function shortcutGroups(
  t: (key: MessageKey) => string,
  commands: readonly Command[],
): ShortcutGroup[] {
  const specs = [...commands.map(commandRow).filter((r): r is RowSpec => r !== null), ...OTHER_ROWS];
  return GROUPS.map(([group, heading]) => ({
    heading: t(heading),
    rows: specs
      .filter((spec) => spec.group === group)
      .sort((a, b) => a.order - b.order)
      .map(({ keys, label, hint }) =>
        hint ? { keys, label: t(label), hint: t(hint) } : { keys, label: t(label) },
      ),
  }));
}

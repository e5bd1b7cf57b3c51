import { describe, expect, it } from 'vitest';
import { enMessages, zhMessages, type MessageKey } from '../../i18n/messages';
import { COMMANDS } from '../commands/registry';
import { shortcutGroups } from './shortcutGroups';

const lookup = (table: Readonly<Record<MessageKey, string>>) => (key: MessageKey) => table[key];

describe('shortcutGroups', () => {
  it('holds 37 rows in eight groups, headed in English as the help shows them', () => {
    const groups = shortcutGroups(lookup(enMessages), COMMANDS);
    expect(groups.map((g) => g.heading)).toEqual([
      'File / Tabs',
      'Node',
      'Rich Text (while editing node text)',
      'Undo / Selection',
      'View',
      'Search & Tools',
      'Navigation',
      'Help',
    ]);
    expect(groups.flatMap((g) => g.rows)).toHaveLength(37);
  });

  it('keeps the key caps as written in both languages and translates labels and hints', () => {
    for (const table of [enMessages, zhMessages]) {
      const rows = shortcutGroups(lookup(table), COMMANDS).flatMap((g) => g.rows);
      expect(rows.map((r) => r.keys.join('+'))).toContain('Shift+点击');
      expect(rows.map((r) => r.keys.join('+'))).toContain('Shift+方向键');
      const closeTab = rows.find((r) => r.keys.join('+') === 'Ctrl+Alt+W')!;
      expect(closeTab).toEqual({
        keys: ['Ctrl', 'Alt', 'W'],
        label: table['shortcuts.closeTab'],
        hint: table['shortcuts.closeTabHint'],
      });
      expect(rows.every((r) => r.label !== '' && !r.label.startsWith('shortcuts.'))).toBe(true);
    }
  });

  it('lists every row with its key caps, label and hint in the order of the help', () => {
    const rows = shortcutGroups((key) => key, COMMANDS).map((g) =>
      g.rows.map((r) => [
        r.keys.join(' '),
        r.label.replace('shortcuts.', ''),
        r.hint?.replace('shortcuts.', ''),
      ]),
    );
    expect(rows).toEqual([
      [
        ['Ctrl N', 'newDocTab', undefined],
        ['Ctrl Alt T', 'newTab', undefined],
        ['Ctrl Alt W', 'closeTab', 'closeTabHint'],
        ['Ctrl O', 'openFile', undefined],
        ['Ctrl S', 'save', undefined],
      ],
      [
        ['Tab', 'addChild', undefined],
        ['Enter', 'addSibling', undefined],
        ['Shift Tab', 'addParent', undefined],
        ['F2', 'editText', 'editTextHint'],
        ['Esc', 'escape', undefined],
        ['Delete', 'deleteNode', undefined],
        ['Ctrl .', 'toggleCollapse', undefined],
      ],
      [
        ['Ctrl B', 'bold', undefined],
        ['Ctrl I', 'italic', undefined],
        ['Ctrl K', 'insertLink', undefined],
      ],
      [
        ['Ctrl Z', 'undo', undefined],
        ['Ctrl Shift Z', 'redo', 'redoHint'],
        ['Ctrl A', 'selectAll', undefined],
        ['Shift 点击', 'multiSelect', undefined],
      ],
      [
        ['Ctrl 0', 'fitWindow', undefined],
        ['Ctrl +', 'zoomIn', 'zoomInHint'],
        ['Ctrl -', 'zoomOut', undefined],
        ['Ctrl E', 'centerFocus', undefined],
      ],
      [
        ['Ctrl F', 'search', undefined],
        ['Enter', 'searchNext', 'searchNextHint'],
        ['Shift Enter', 'searchPrev', 'searchPrevHint'],
        ['Ctrl K', 'cmdPalette', 'cmdPaletteHint'],
        ['Ctrl Shift M', 'openNote', undefined],
        ['Ctrl Shift H', 'openHistory', undefined],
        ['Ctrl Shift I', 'openAiSettings', undefined],
        ['Ctrl J', 'aiAssist', undefined],
      ],
      [
        ['↑', 'navUp', undefined],
        ['↓', 'navDown', undefined],
        ['←', 'navLeft', undefined],
        ['→', 'navRight', undefined],
        ['Shift 方向键', 'extendSelect', undefined],
      ],
      [['?', 'openHelp', 'openHelpHint']],
    ]);
  });
});

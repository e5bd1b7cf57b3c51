import { describe, expect, it } from 'vitest';
import { enMessages, zhMessages, type MessageKey } from '../../i18n/messages';
import { shortcutGroups } from './shortcutGroups';

const lookup = (table: Readonly<Record<MessageKey, string>>) => (key: MessageKey) => table[key];

describe('shortcutGroups', () => {
  it('holds 37 rows in eight groups, headed in English as the help shows them', () => {
    const groups = shortcutGroups(lookup(enMessages));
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
      const rows = shortcutGroups(lookup(table)).flatMap((g) => g.rows);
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
});

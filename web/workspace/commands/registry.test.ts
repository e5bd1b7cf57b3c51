// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest';
import { getLocale, setLocale } from '../../i18n';
import { paletteCommands, shortcutText, type Command } from '../../canvas/editor/command';
import { testEditor } from '../../canvas/editor/testing/testEditor';
import { enMessages, type MessageKey } from '../../i18n/messages';
import { shortcutGroups } from '../frame/shortcutGroups';
import { resolveKey } from '../keyboard/keyTable';
import { COMMANDS } from './registry';

const en = (key: MessageKey) => enMessages[key];

afterEach(() => setLocale('en'));

describe('the command palette list', () => {
  it('holds the sixteen commands in their fixed order, with group, title and shortcut text', () => {
    expect(
      paletteCommands(COMMANDS).map((c) => [c.id, c.palette!.group, en(c.title), shortcutText(c) ?? '-']),
    ).toEqual([
      ['new', 'file', 'New Document', 'Ctrl+N'],
      ['open', 'file', 'Open File…', 'Ctrl+O'],
      ['save', 'file', 'Save', 'Ctrl+S'],
      ['export-png', 'file', 'Export PNG', '-'],
      ['export-svg', 'file', 'Export SVG', '-'],
      ['export-pdf', 'file', 'Export PDF', '-'],
      ['export-md', 'file', 'Export Markdown', '-'],
      ['export-opml', 'file', 'Export OPML', '-'],
      ['fit', 'view', 'Fit to Window', 'Ctrl+0'],
      ['theme', 'view', 'Toggle Theme', '-'],
      ['outline', 'view', 'Toggle Outline Panel', '-'],
      ['inspector', 'view', 'Toggle Inspector (Properties)', '-'],
      ['history', 'file', 'Open History…', 'Ctrl+Shift+H'],
      ['ai-settings', 'view', 'AI Settings…', 'Ctrl+Shift+I'],
      ['ai-assist', 'command', 'AI Assistant (select a node)', 'Ctrl+J'],
      ['lang', 'view', 'Switch Language / 切换语言', '-'],
    ]);
  });

  it('runs each entry from the menu: panels open (outline and inspector flip), exports start their flow', () => {
    setLocale('zh');
    const editor = testEditor({ commands: COMMANDS });
    editor.ui.getState().open('history');
    for (const command of paletteCommands(COMMANDS)) command.run(editor, { via: 'menu', shiftKey: false });
    expect(editor.ui.getState()).toMatchObject({
      historyOpen: true,
      aiSettingsOpen: true,
      aiPopoverOpen: true,
      outlineOpen: false,
      inspectorOpen: true,
    });
    expect(getLocale()).toBe('en');
    expect(editor.flowCalls).toEqual([
      'newDocumentTab',
      'openDocumentFromDisk',
      'saveDocument',
      'exportDocument png',
      'exportDocument svg',
      'exportDocument pdf',
      'exportDocument markdown',
      'exportDocument opml',
    ]);
    expect(editor.theme.getState().pref).toBe('dark');
  });
});

describe('a new command', () => {
  it('needs one registry entry to act on its key, appear in the shortcut help and in the palette', () => {
    let ran = 0;
    const extra: Command = {
      id: 'test-only',
      title: 'cmd.centerNode',
      keys: [{ key: 'q', ctrl: true, alt: true }],
      scope: 'map',
      run: () => void (ran += 1),
      palette: { group: 'view', order: 17 },
      help: { group: 'view', order: 5 },
    };
    const firstOnMap = COMMANDS.findIndex((c) => c.scope === 'map');
    const commands = [...COMMANDS.slice(0, firstOnMap), extra, ...COMMANDS.slice(firstOnMap)];
    const editor = testEditor({ commands });
    const press = {
      key: 'Q',
      ctrlKey: true,
      metaKey: false,
      shiftKey: false,
      altKey: true,
      repeat: false,
      target: 'other' as const,
    };
    resolveKey(commands, press, editor)?.run(editor, { via: 'key', shiftKey: false });
    expect(ran).toBe(1);
    expect(resolveKey(commands, { ...press, target: 'input' }, editor)).toBeNull();

    const view = shortcutGroups(en, commands).find((g) => g.heading === 'View')!;
    expect(view.rows.at(-1)).toEqual({ keys: ['Ctrl', 'Alt', 'Q'], label: 'Center Node' });
    expect(paletteCommands(commands).at(-1)).toBe(extra);
    expect(shortcutText(extra)).toBe('Ctrl+Alt+Q');
  });
});

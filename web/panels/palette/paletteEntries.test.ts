import { beforeEach, describe, expect, it, vi } from 'vitest';
import { setLocale } from '../../i18n';
import { docFrom } from '../../model/testing/fixtures';
import type { MapDocument } from '../../model/types';
import { PALETTE_COMMANDS, inFixedOrder, paletteCommands, type PaletteOperations } from './paletteCommands';
import { firstTopicsByTitle, paletteEntries, paletteTopics, type PaletteTopic } from './paletteEntries';

function operations(): PaletteOperations {
  return {
    onNew: vi.fn(),
    onOpen: vi.fn(),
    onSave: vi.fn(),
    onExport: vi.fn(),
    onFit: vi.fn(),
    onToggleTheme: vi.fn(),
    onToggleOutline: vi.fn(),
    onToggleInspector: vi.fn(),
    onOpenHistory: vi.fn(),
    onOpenAiSettings: vi.fn(),
    onOpenAiPopover: vi.fn(),
  };
}

/** A document whose topics have the given texts, the first one the main root. */
function docOf(texts: string[]): MapDocument {
  const ids = texts.map((_, i) => `n${i}`);
  const extra = Object.fromEntries(ids.map((id, i) => [id, { text: texts[i] }]));
  return docFrom({ [ids[0]]: ids.slice(1) }, extra);
}

const ENGLISH_ORDER = [
  ['new', 'File', 'New Document', 'Ctrl+N'],
  ['open', 'File', 'Open File…', 'Ctrl+O'],
  ['save', 'File', 'Save', 'Ctrl+S'],
  ['export-png', 'File', 'Export PNG', undefined],
  ['export-svg', 'File', 'Export SVG', undefined],
  ['export-pdf', 'File', 'Export PDF', undefined],
  ['export-md', 'File', 'Export Markdown', undefined],
  ['export-opml', 'File', 'Export OPML', undefined],
  ['fit', 'View', 'Fit to Window', 'Ctrl+0'],
  ['theme', 'View', 'Toggle Theme', undefined],
  ['outline', 'View', 'Toggle Outline Panel', undefined],
  ['inspector', 'View', 'Toggle Inspector (Properties)', undefined],
  ['history', 'File', 'Open History…', 'Ctrl+Shift+H'],
  ['ai-settings', 'View', 'AI Settings…', 'Ctrl+Shift+I'],
  ['ai-assist', 'Command', 'AI Assistant (select a node)', 'Ctrl+J'],
  ['lang', 'View', 'Switch Language / 切换语言', undefined],
];
const GROUP = { file: 'File', view: 'View', command: 'Command', node: 'Node' };

beforeEach(() => setLocale('en'));

describe('the sixteen commands', () => {
  it('come in their order with their groups, titles and literal hints', () => {
    const entries = paletteEntries(paletteCommands(operations()), [], '');
    expect(entries.map((e) => [e.id, GROUP[e.group], e.title, e.hint])).toEqual(ENGLISH_ORDER);
    setLocale('zh');
    const zh = paletteEntries(paletteCommands(operations()), [], '');
    expect(zh.map((e) => e.hint)).toEqual(ENGLISH_ORDER.map((row) => row[3]));
    expect(zh[0].title).toBe('新建文档');
  });

  it('run what they name; the exports pass their kinds', () => {
    const ops = operations();
    const commands = paletteCommands(ops);
    for (const command of commands) command.run();
    expect(vi.mocked(ops.onExport).mock.calls.map(([kind]) => kind)).toEqual([
      'png',
      'svg',
      'pdf',
      'markdown',
      'opml',
    ]);
    expect(ops.onOpenAiPopover).toHaveBeenCalledTimes(1);
    expect(ops.onToggleInspector).toHaveBeenCalledTimes(1);
  });

  it('"lang" switches to the other language', () => {
    const lang = paletteCommands(operations()).find((c) => c.id === 'lang');
    lang?.run();
    expect(paletteEntries(paletteCommands(operations()), [], '')[0].title).toBe('新建文档');
    lang?.run();
    expect(paletteEntries(paletteCommands(operations()), [], '')[0].title).toBe('New Document');
  });

  it('keep the fixed order whatever order they are given in, with unknown ids last', () => {
    const given = [{ id: 'extra' }, { id: 'lang' }, { id: 'new' }, { id: 'fit' }];
    expect(inFixedOrder(given).map((c) => c.id)).toEqual(['new', 'fit', 'lang', 'extra']);
    expect(PALETTE_COMMANDS).toHaveLength(16);
  });

  it.each([
    { query: '  EXPORT ', ids: ['export-png', 'export-svg', 'export-pdf', 'export-md', 'export-opml'] },
    { query: 'toggle', ids: ['theme', 'outline', 'inspector'] },
    { query: 'ctrl', ids: [] }, // hints are not matched
    { query: 'file', ids: ['open'] }, // group labels are not matched, titles are
  ])('"$query" matches titles only', ({ query, ids }) => {
    expect(paletteEntries(paletteCommands(operations()), [], query).map((e) => e.id)).toEqual(ids);
  });

  it('in Chinese match Chinese titles, and "switch" still finds the language command', () => {
    setLocale('zh');
    const commands = paletteCommands(operations());
    expect(paletteEntries(commands, [], '导出').map((e) => e.id)).toHaveLength(5);
    expect(paletteEntries(commands, [], 'export').map((e) => e.id)).toEqual([]);
    expect(paletteEntries(commands, [], 'switch').map((e) => e.id)).toEqual(['lang']);
  });
});

describe('topic entries', () => {
  it('list every topic, hidden and floating ones included, with the empty title and the hints', () => {
    const doc = docFrom(
      { R: ['A'], A: ['A1'], F: [] },
      {
        R: { text: 'Root' },
        A: { text: '**Bold** a', collapsed: true },
        A1: { text: 'hidden' },
        F: { text: '' },
      },
    );
    const entries = paletteEntries([], paletteTopics(doc, '(empty node)'), '');
    expect(entries.map((e) => [e.id, e.title, e.hint, e.group, e.nodeId])).toEqual([
      ['node:F', '(empty node)', 'Node', 'node', 'F'],
      ['node:A', 'Bold a', 'Node', 'node', 'A'],
      ['node:A1', 'hidden', 'Node', 'node', 'A1'],
      ['node:R', 'Root', 'Center Node', 'node', 'R'],
    ]);
    expect(paletteEntries([], paletteTopics(doc, '(empty node)'), 'bold').map((e) => e.id)).toEqual([
      'node:A',
    ]);
    expect(paletteEntries([], paletteTopics(doc, '(empty node)'), '**').map((e) => e.id)).toEqual([]);
  });

  it('sort with a locale-aware collator, stable on equal titles, before the cut to 50', () => {
    const doc = docOf(['b', 'B', 'a', 'same', 'same']);
    const ids = paletteEntries([], paletteTopics(doc, ''), '').map((e) => e.id);
    expect(ids).toEqual(['node:n2', 'node:n0', 'node:n1', 'node:n3', 'node:n4']);
    const many = docOf([
      ...Array.from({ length: 79 }, (_, i) => `topic ${String(100 - i)}`),
      'aaa last in the map',
    ]);
    const first = paletteEntries([], paletteTopics(many, ''), '');
    expect(first).toHaveLength(50);
    expect(first[0].title).toBe('aaa last in the map');
  });

  it('a query of spaces lists everything, and commands come first', () => {
    const doc = docOf(Array.from({ length: 80 }, (_, i) => `t${i}`));
    const entries = paletteEntries(paletteCommands(operations()), paletteTopics(doc, ''), '   ');
    expect(entries).toHaveLength(16 + 50);
    expect(entries.slice(0, 16).every((e) => e.group !== 'node')).toBe(true);
  });

  it('the partial sort agrees with a full stable sort and cut', () => {
    const collator = new Intl.Collator();
    const words = [
      'Äpfel',
      'apple',
      'Zebra',
      'zebra',
      'éclair',
      'Eclair',
      'b',
      'B',
      '10',
      '9',
      'same',
      'same',
    ];
    for (let seed = 1; seed <= 20; seed++) {
      const topics: PaletteTopic[] = Array.from({ length: 120 }, (_, order) => {
        const title = words[(order * seed * 7 + seed) % words.length];
        return { id: `t${order}`, title, lower: title.toLowerCase(), isMainRoot: false, order };
      });
      const full = [...topics].sort((a, b) => collator.compare(a.title, b.title)).slice(0, 50);
      expect(firstTopicsByTitle(topics, '').map((t) => t.id)).toEqual(full.map((t) => t.id));
      const matching = topics.filter((t) => t.lower.includes('e'));
      const fullQ = [...matching].sort((a, b) => collator.compare(a.title, b.title)).slice(0, 50);
      expect(firstTopicsByTitle(topics, 'e').map((t) => t.id)).toEqual(fullQ.map((t) => t.id));
    }
  });
});

import { beforeEach, describe, expect, it } from 'vitest';
import { setLocale } from '../../i18n';
import { docFrom } from '../../model/testing/fixtures';
import type { MapDocument } from '../../model/types';
import { firstTopicsByTitle, paletteEntries, paletteTopics, type PaletteTopic } from './paletteEntries';
import { paletteSpecsOf, sixteenCommands } from './testing/paletteFixture';

let ran: string[] = [];
const specs = () => paletteSpecsOf(sixteenCommands(ran));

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

beforeEach(() => {
  setLocale('en');
  ran = [];
});

describe('the sixteen commands', () => {
  it('come in their order with their groups, titles and literal hints', () => {
    const entries = paletteEntries(specs(), [], '');
    expect(entries.map((e) => [e.id, GROUP[e.group], e.title, e.hint])).toEqual(ENGLISH_ORDER);
    setLocale('zh');
    const zh = paletteEntries(specs(), [], '');
    expect(zh.map((e) => e.hint)).toEqual(ENGLISH_ORDER.map((row) => row[3]));
    expect(zh[0].title).toBe('新建文档');
  });

  it('run their registry entries, each as a menu entry', () => {
    for (const command of specs()) command.run();
    expect(ran).toEqual(ENGLISH_ORDER.map(([id]) => id));
  });

  it('follow the interface language: titles in it, shortcuts as written', () => {
    setLocale('zh');
    expect(paletteEntries(specs(), [], '')[0].title).toBe('新建文档');
    setLocale('en');
    expect(paletteEntries(specs(), [], '')[0].title).toBe('New Document');
  });

  it('come in the registry order of their palette places; a new flagged entry follows, unflagged ones stay out', () => {
    const commands = sixteenCommands(ran).reverse();
    const extra = {
      id: 'extra',
      title: 'cmd.toggleTheme',
      run: () => {},
      palette: { group: 'view', order: 17 },
    } as const;
    const unflagged = { id: 'hidden', title: 'cmd.toggleTheme', run: () => {} } as const;
    const ids = paletteSpecsOf([extra, unflagged, ...commands]).map((c) => c.id);
    expect(ids).toEqual([...ENGLISH_ORDER.map(([id]) => id), 'extra']);
  });

  it.each([
    { query: '  EXPORT ', ids: ['export-png', 'export-svg', 'export-pdf', 'export-md', 'export-opml'] },
    { query: 'toggle', ids: ['theme', 'outline', 'inspector'] },
    { query: 'ctrl', ids: [] }, // hints are not matched
    { query: 'file', ids: ['open'] }, // group labels are not matched, titles are
  ])('"$query" matches titles only', ({ query, ids }) => {
    expect(paletteEntries(specs(), [], query).map((e) => e.id)).toEqual(ids);
  });

  it('in Chinese match Chinese titles, and "switch" still finds the language command', () => {
    setLocale('zh');
    const commands = specs();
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
    const entries = paletteEntries(specs(), paletteTopics(doc, ''), '   ');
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

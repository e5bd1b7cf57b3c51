import fc from 'fast-check';
import { beforeAll, describe, expect, it, vi } from 'vitest';
import { setLocale } from '../i18n';
import { docFrom } from '../model/testing/fixtures';
import type { MapNode } from '../model/types';
import { exportMarkdown } from './markdownExport';
import { importMarkdown } from './markdownImport';
import { buildDocumentFromOutline } from './outlineDocument';
import { splitIcon, splitTaskBox } from './taskAndIcon';
import { documentArbitrary } from './testing/documentArbitrary';
import { expectConsistent, treesOf, type TreeShape } from './testing/outlineTree';

// External programs and property runs share the machine with the other suites.
vi.setConfig({ testTimeout: 30_000 });

beforeAll(() => setLocale('en'));

const lines = (...l: string[]) => l.join('\n');

describe('exportMarkdown', () => {
  it('writes headings, nested items, boxes, icons and quoted notes, floating trees after an empty line', () => {
    const doc = docFrom(
      { Plan: ['Goals', 'Later'], Goals: ['Q3'], Ideas: ['x'] },
      {
        Plan: { note: 'and the first line\nand the second line' },
        Goals: { icon: '🎯', task: { done: false, priority: 2 } },
        Q3: { note: '\n  indented', task: { done: true } },
        Later: {
          text: '**bold** [link](u)',
          collapsed: true,
          image: { src: 'data:image/png;base64,AA', naturalWidth: 1, naturalHeight: 1 },
        },
        x: { style: { fill: '#fff' }, manualPosition: { x: 1, y: 2 }, side: 'left' },
      },
    );
    expect(exportMarkdown(doc)).toBe(
      lines(
        '# Plan',
        '> and the first line',
        '> and the second line',
        '- [ ] 🎯 Goals',
        '  - [x] Q3',
        '    > ',
        '    >   indented',
        '- **bold** [link](u)',
        '',
        '# Ideas',
        '- x',
      ),
    );
  });

  it('writes the children of a collapsed topic, skips missing ids and survives a cycle', () => {
    const doc = docFrom({ R: ['A'], A: ['B'] }, { A: { collapsed: true } });
    doc.nodes.R.children.push('ghost');
    doc.nodes.B.children = ['R', 'A'];
    expect(exportMarkdown(doc)).toBe(lines('# R', '- A', '  - B'));
  });

  it('writes a line break of a topic text as a space and takes fields of the wrong type as absent', () => {
    const doc = docFrom({ R: ['A'] }, { A: { text: 'one\ntwo\r\nthree' } });
    (doc.nodes.R as unknown as Record<string, unknown>).note = 5;
    (doc.nodes.R as unknown as Record<string, unknown>).task = 'yes';
    expect(exportMarkdown(doc)).toBe(lines('# R', '- one two three'));
  });
});

function shapes(markdown: string): TreeShape[] {
  const doc = importMarkdown(markdown);
  expectConsistent(doc);
  return treesOf(doc);
}

describe('importMarkdown', () => {
  it.each<[string, string, TreeShape[]]>([
    [
      'heading levels and list depth under them',
      lines('# A', '## B', '- c', '  - d'),
      [{ text: 'A', children: [{ text: 'B', children: [{ text: 'c', children: [{ text: 'd' }] }] }] }],
    ],
    [
      'a list without a heading',
      lines('- A', '- B', '  - b1'),
      [{ text: 'A' }, { text: 'B', children: [{ text: 'b1' }] }],
    ],
    ['two level-2 headings', lines('## A', '## B'), [{ text: 'A' }, { text: 'B' }]],
    [
      'a second level-1 heading starts a floating tree',
      lines('# A', '- a', '# B', '- b', '  - bb'),
      [
        { text: 'A', children: [{ text: 'a' }] },
        { text: 'B', children: [{ text: 'b', children: [{ text: 'bb' }] }] },
      ],
    ],
    [
      'a skipped level attaches to the nearest shallower entry',
      lines('# A', '### C', '#### D', '## B'),
      [{ text: 'A', children: [{ text: 'C', children: [{ text: 'D' }] }, { text: 'B' }] }],
    ],
    [
      'one tab of indentation does not nest, two spaces do',
      lines('# R', '- a', '\t- b', '- c', '  - d'),
      [{ text: 'R', children: [{ text: 'a' }, { text: 'b' }, { text: 'c', children: [{ text: 'd' }] }] }],
    ],
    [
      'the base indentation is that of the first item after each heading',
      lines('# R', '    - a', '      - b', '## S', '  - c', '- d'),
      [
        {
          text: 'R',
          children: [
            { text: 'a', children: [{ text: 'b' }] },
            { text: 'S', children: [{ text: 'c' }, { text: 'd' }] },
          ],
        },
      ],
    ],
    [
      'numbered, starred and plus items; a closing parenthesis makes a paragraph',
      lines('# R', '1. one', '* two', '+ three', '2) four'),
      [{ text: 'R', children: [{ text: 'one' }, { text: 'two' }, { text: 'three', note: '2) four' }] }],
    ],
    [
      'quotes and paragraphs before the first entry are dropped; later ones go to the last note untrimmed',
      lines('> lost', 'lost too', '# R', '>  two spaces', '  paragraph  ', '>', '- a'),
      [{ text: 'R', note: ' two spaces\n  paragraph  \n', children: [{ text: 'a' }] }],
    ],
    ['seven hashes make no heading', lines('# R', '####### deep'), [{ text: 'R', note: '####### deep' }]],
    [
      'a fenced code line that begins with a hash is a heading',
      lines('# R', '```', '# not code', '```'),
      [
        { text: 'R', note: '```' },
        { text: 'not code', note: '```' },
      ],
    ],
    [
      'CR LF reads like LF, a lone CR stays in its line',
      '# R\r\n- a\r\n- b\rc',
      [{ text: 'R', children: [{ text: 'a' }, { text: 'b\rc' }] }],
    ],
    [
      'task boxes before icons, each possibly ending the text',
      lines('# [ ] 🎯 R', '- [x] done', '- [X] ✅', '- [ ]', '- 🎯', '- [ ]x', '- #️⃣ keycap', '- © 2024'),
      [
        {
          text: 'R',
          icon: '🎯',
          done: false,
          children: [
            { text: 'done', done: true },
            { text: '', icon: '✅', done: true },
            { text: '', done: false },
            { text: '', icon: '🎯' },
            { text: '[ ]x' },
            { text: 'keycap', icon: '#️⃣' },
            { text: '2024', icon: '©' },
          ],
        },
      ],
    ],
  ])('%s', (_name, markdown, expected) => {
    expect(shapes(markdown)).toEqual(expected);
  });

  it.each(['', '\n\n', '   \n\t\n', '> only a quote', 'just text'])(
    '%j gives one topic "Markdown Import"',
    (markdown) => {
      const doc = importMarkdown(markdown);
      expect(doc.title).toBe('Markdown Import');
      expect(treesOf(doc)).toEqual([{ text: 'Markdown Import' }]);
    },
  );

  it('takes the first entry’s text as title, the fallback when it is empty, and builds a plain document', () => {
    expect(importMarkdown('- A\n# B').title).toBe('A');
    const doc = importMarkdown('# [ ]\n- a');
    expect(doc).toMatchObject({
      version: 1,
      title: 'Markdown Import',
      connectors: [],
      layout: { mode: 'map' },
      theme: { preset: 'light' },
    });
    expect(doc.theme).not.toHaveProperty('palette');
    expect(doc.meta.appVersion).toBe('0.1.0');
    expect(doc.id).toMatch(/^doc_/);
  });
});

describe('splitTaskBox and splitIcon', () => {
  it.each([
    ['[ ] a', { task: { done: false }, text: 'a' }],
    ['[x]\t a', { task: { done: true }, text: 'a' }],
    ['[X]', { task: { done: true }, text: '' }],
    ['[y] a', { text: '[y] a' }],
    ['[ ]a', { text: '[ ]a' }],
  ])('splitTaskBox(%j)', (text, expected) => expect(splitTaskBox(text)).toEqual(expected));

  it.each([
    ['⭐ a', { icon: '⭐', text: 'a' }],
    ['❤️ a', { icon: '❤️', text: 'a' }],
    ['*️⃣ a', { icon: '*️⃣', text: 'a' }],
    ['7️⃣', { icon: '7️⃣', text: '' }],
    ['⭐a', { text: '⭐a' }],
    ['a ⭐', { text: 'a ⭐' }],
    ['# a', { text: '# a' }],
  ])('splitIcon(%j)', (text, expected) => expect(splitIcon(text)).toEqual(expected));
});

describe('buildDocumentFromOutline', () => {
  it('always makes the first entry the main root and floats parentless entries after it', () => {
    const doc = buildDocumentFromOutline(
      [
        { depth: 3, text: 'deep first' },
        { depth: 0, text: 'H1', floatingRoot: false },
        { depth: 1, text: 'child' },
        { depth: 0, text: 'second', floatingRoot: true },
      ],
      'Fallback',
    );
    expectConsistent(doc);
    expect(treesOf(doc)).toEqual([
      { text: 'deep first' },
      { text: 'H1', children: [{ text: 'child' }] },
      { text: 'second' },
    ]);
  });
});

describe('Markdown round trip', () => {
  it('keeps texts with markup, icons incl. keycaps, task states, notes and floating trees', () => {
    const doc = docFrom(
      { Plan: ['Goals', 'Empty', 'Keys'], Goals: ['Q3', 'Q4'], Keys: ['k'], Ideas: ['i1'], More: [] },
      {
        Plan: { note: 'first\n\n  second led by spaces\n' },
        Goals: { icon: '🎯', task: { done: false } },
        Q3: { task: { done: true }, note: '> nested quote' },
        Q4: { text: '**bold** and *it* [l](https://x)', collapsed: true },
        Empty: { text: '', task: { done: false }, icon: '⭐' },
        Keys: { icon: '#️⃣' },
        k: { icon: '*️⃣', text: '' },
        Ideas: { icon: '1️⃣' },
        i1: { text: '' },
      },
    );
    expect(treesOf(importMarkdown(exportMarkdown(doc)))).toEqual(treesOf(doc));
  });

  // What the format cannot carry; each is a documented loss, not a fault.
  it.each<[string, Partial<MapNode>, TreeShape]>([
    ['a line break in a text comes back as a space', { text: 'one\ntwo' }, { text: 'one two' }],
    ['leading and trailing blanks of a text are trimmed', { text: '  padded  ' }, { text: 'padded' }],
    [
      'a text that begins with a box reads back as a task',
      { text: '[ ] open' },
      { text: 'open', done: false },
    ],
    [
      'a text that begins with an emoji reads back as its icon',
      { text: '🚀 launch' },
      { text: 'launch', icon: '🚀' },
    ],
  ])('hole: %s', (_name, fields, expected) => {
    const doc = docFrom({ R: ['A'] }, { A: fields });
    expect(treesOf(importMarkdown(exportMarkdown(doc)))[0].children).toEqual([expected]);
  });

  it('hole: priorities, images, colours, positions, sides, the collapsed state, palette and ids are not carried', () => {
    const doc = docFrom(
      { R: ['A'] },
      {
        A: {
          task: { done: false, priority: 3 },
          image: { src: 'data:image/png;base64,AA', naturalWidth: 1, naturalHeight: 1 },
          style: { fill: '#123456', paletteIndex: 2 },
          manualPosition: { x: 5, y: 6 },
          side: 'left',
          collapsed: true,
        },
      },
    );
    doc.theme.palette = 'forest';
    const back = importMarkdown(exportMarkdown(doc));
    const a = back.nodes[back.nodes[back.rootId].children[0]];
    expect(a).toEqual({
      id: a.id,
      parentId: back.rootId,
      text: 'A',
      children: [],
      task: { done: false },
      meta: a.meta,
    });
    expect(a.id).not.toBe('A');
    expect(back.theme).toEqual({ preset: 'light' });
  });
});

describe('Markdown round trip of random maps', () => {
  // Texts outside the holes above: no line breaks, no blank ends, no leading box or pictograph.
  const inner = fc.constantFrom(...'ab z9&<>"\'*_#-+>[]()`.'.split(''));
  const text = fc
    .tuple(fc.constantFrom(...'abz9&<>"\'*_('.split('')), fc.string({ unit: inner, maxLength: 12 }))
    .map(([first, rest]) => (first + rest).trimEnd());
  const note = fc
    .array(fc.string({ unit: fc.constantFrom(...' a>#-[] \t🎯'.split('')), maxLength: 8 }), {
      minLength: 1,
      maxLength: 3,
    })
    .map((l) => l.join('\n'));
  const icon = fc.constantFrom('🎯', '⭐', '❤️', '#️⃣', '*️⃣', '7️⃣', '©');
  const maps = documentArbitrary({ text: fc.oneof(text, fc.constant('')), note, icon, task: true });

  it('gives back the same trees', () => {
    fc.assert(
      fc.property(maps, (doc) => {
        expect(treesOf(importMarkdown(exportMarkdown(doc)))).toEqual(treesOf(doc));
      }),
      { seed: 20261215, numRuns: 1000 },
    );
  });
});

// @vitest-environment happy-dom
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import fc from 'fast-check';
import { beforeAll, describe, expect, it, vi } from 'vitest';
import { setLocale } from '../i18n';
import { docFrom } from '../model/testing/fixtures';
import { exportOpml } from './opmlExport';
import { importOpml } from './opmlImport';
import { parseWithOpmlPackage, xmllintErrors, type OpmlOutlineNode } from './testing/externalTools';
import { documentArbitrary } from './testing/documentArbitrary';
import { expectConsistent, treesOf, type TreeShape } from './testing/outlineTree';

// External programs and property runs share the machine with the other suites.
vi.setConfig({ testTimeout: 30_000 });

beforeAll(() => setLocale('en'));

const fixture = (name: string) =>
  readFileSync(join(dirname(fileURLToPath(import.meta.url)), 'fixtures', name), 'utf8');
const lines = (...l: string[]) => l.join('\n');
const wrap = (body: string, head = '<head><title>T</title></head>') =>
  `<?xml version="1.0"?><opml version="2.0">${head}<body>${body}</body></opml>`;

function sampleDoc() {
  const doc = docFrom(
    { Plan: ['Goals', 'Later'], Goals: ['Q3'], Ideas: [], Other: ['o'] },
    {
      Plan: { note: 'two\nlines' },
      Goals: { icon: '🎯', task: { done: true } },
      Q3: { text: 'Q3 & <more> "quoted" it\'s', note: 'a & b' },
      Later: { text: '**bold**', collapsed: true, note: '' },
    },
  );
  doc.title = 'Title & <co> "x" \'y\'';
  doc.meta.createdAt = Date.UTC(2026, 11, 14, 11, 9, 55);
  doc.meta.updatedAt = 0;
  return doc;
}

describe('exportOpml', () => {
  it('writes the declaration, head with title and dates, and one outline per topic', () => {
    expect(exportOpml(sampleDoc())).toBe(
      lines(
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<opml version="2.0">',
        '  <head>',
        "    <title>Title &amp; &lt;co&gt; &quot;x&quot; 'y'</title>",
        '    <dateCreated>Mon, 14 Dec 2026 11:09:55 GMT</dateCreated>',
        '    <dateModified>Thu, 01 Jan 1970 00:00:00 GMT</dateModified>',
        '  </head>',
        '  <body>',
        '    <outline text="Plan" _note="two\nlines">',
        '      <outline text="Goals">',
        '        <outline text="Q3 &amp; &lt;more&gt; &quot;quoted&quot; it\'s" _note="a &amp; b"/>',
        '      </outline>',
        '      <outline text="**bold**"/>',
        '    </outline>',
        '    <outline text="Ideas"/>',
        '    <outline text="Other">',
        '      <outline text="o"/>',
        '    </outline>',
        '  </body>',
        '</opml>',
      ),
    );
  });

  it('drops characters XML forbids, so the file stays readable', () => {
    const doc = docFrom({ R: ['A'] }, { A: { text: 'a\u0001b\u001fc\uFFFEd\uD800e\tf', note: 'n\u0000' } });
    const opml = exportOpml(doc);
    expect(opml).toContain('<outline text="abcde\tf" _note="n"/>');
    expect(xmllintErrors(opml)).toBe('');
  });

  it('writes childless topics as self-closing lines, shared children once, and survives a cycle', () => {
    const doc = docFrom({ R: ['A', 'B'], A: ['C'] });
    doc.nodes.B.children = ['C', 'R', 'ghost'];
    const body = exportOpml(doc).split('\n').slice(8, -2);
    expect(body).toEqual([
      '    <outline text="R">',
      '      <outline text="A">',
      '        <outline text="C"/>',
      '      </outline>',
      '      <outline text="B"/>',
      '    </outline>',
    ]);
  });

  it('is well-formed for xmllint and reads back through the npm OPML parser to the same outline', async () => {
    const doc = sampleDoc();
    const opml = exportOpml(doc);
    expect(xmllintErrors(opml)).toBe('');
    const parsed = await parseWithOpmlPackage(opml);
    expect(parsed.title).toBe(doc.title);
    const outline = (node: OpmlOutlineNode): TreeShape => {
      const out: TreeShape = { text: node.text ?? '' };
      if (node._note !== undefined) out.note = node._note;
      if (node.subs) out.children = node.subs.map(outline);
      return out;
    };
    // The npm reader keeps line breaks inside attribute values as they are.
    expect((parsed.body.subs ?? []).map(outline)).toEqual(treesOf(doc, { icon: false, task: false }));
  });
});

describe('importOpml', () => {
  it.each<[string, string, TreeShape[]]>([
    [
      'three top-level outlines give a main root and two floating topics',
      wrap('<outline text="A"><outline text="a1"/></outline><outline text="B"/><outline text="C"/>'),
      [{ text: 'A', children: [{ text: 'a1' }] }, { text: 'B' }, { text: 'C' }],
    ],
    [
      'url and xmlUrl become link markup, only ")" and white space encoded; a link without text is lost',
      wrap(
        '<outline text="Site" url="https://a/?q=1&amp;r=[2]"/><outline text="Feed" xmlUrl="f"/><outline text="" url="u"/>' +
          '<outline text="Both" url="" xmlUrl="x"/><outline title="By title" url="t"/><outline text="" title="not used"/>' +
          '<outline text="Planet" url="https://w/Mercury_(planet) notes"/>',
      ),
      [
        { text: '[Site](https://a/?q=1&r=[2])' },
        { text: '[Feed](f)' },
        { text: '' },
        { text: 'Both' },
        { text: '[By title](t)' },
        { text: '' },
        { text: '[Planet](https://w/Mercury_(planet%29%20notes)' },
      ],
    ],
    [
      'OUTLINE in capitals is read, other elements and attributes are ignored',
      wrap('<OUTLINE text="A" type="x"><Outline text="b"/><item text="no"/></OUTLINE><foo/>'),
      [{ text: 'A', children: [{ text: 'b' }] }],
    ],
    [
      'notes come from _note when not empty, with line breaks normalised to spaces',
      wrap(
        '<outline text="A" _note="x&#10;y"/><outline text="B" _note="one\ntwo"/><outline text="C" _note=""/>',
      ),
      [{ text: 'A', note: 'x\ny' }, { text: 'B', note: 'one two' }, { text: 'C' }],
    ],
    ['texts are not trimmed', wrap('<outline text="  spaced  "/>'), [{ text: '  spaced  ' }]],
  ])('%s', (_name, text, expected) => {
    const doc = importOpml(text);
    expectConsistent(doc);
    expect(treesOf(doc)).toEqual(expected);
  });

  it.each([
    ['the trimmed head title', wrap('<outline text="A"/>', '<head><title>  Head  </title></head>'), 'Head'],
    [
      'the first outline’s text without a head title',
      wrap('<outline text="First"/><outline text="B"/>', '<head/>'),
      'First',
    ],
    ['an empty text attribute still counts', wrap('<outline text=""/>', '<head><title> </title></head>'), ''],
    ['the default without either', wrap('<outline title="t"/>', ''), 'OPML Import'],
    [
      'a title outside head is not the head title',
      wrap('<outline text="A"/>', '<head><x><title>no</title></x></head>'),
      'A',
    ],
  ])('title: %s', (_name, text, title) => {
    expect(importOpml(text).title).toBe(title);
  });

  it('builds a plain document with new ids', () => {
    const doc = importOpml(wrap('<outline text="A"/>'));
    expect(doc).toMatchObject({
      version: 1,
      connectors: [],
      layout: { mode: 'map' },
      theme: { preset: 'light' },
    });
    expect(doc.meta.appVersion).toBe('0.1.0');
    expect(doc.id).toMatch(/^doc_/);
  });

  it.each([
    ['not XML at all', 'plain words', /^OPML parse failed: .+/],
    ['an unclosed element', wrap('<outline text="A">'), /^OPML parse failed: .+/],
    ['an empty text', '', /^OPML parse failed: .+/],
    ['two root elements', '<opml/><opml/>', /^OPML parse failed: .+/],
    ['no body', '<opml><head/></opml>', /^OPML missing <body>$/],
    [
      'a body in capitals is no body',
      '<opml><BODY><outline text="a"/></BODY></opml>',
      /^OPML missing <body>$/,
    ],
    ['a body without outlines', wrap('<item text="a"/>'), /^OPML has no <outline> elements$/],
    [
      'entities it declares for itself, which a parser would expand without end',
      `<?xml version="1.0"?><!DOCTYPE opml [<!ENTITY a "lol"><!ENTITY b "&a;&a;&a;">]>${wrap('<outline text="&b;"/>').slice(21)}`,
      /^OPML parse failed: the file declares entities of its own, which are not read$/,
    ],
  ])('fails on %s', (_name, text, message) => {
    expect(() => importOpml(text)).toThrow(message);
  });

  it('finds a body nested anywhere, and a parsererror element of the file itself is no parse error', () => {
    const doc = importOpml(
      '<opml><wrapper><parsererror/><body><outline text="deep"/></body></wrapper></opml>',
    );
    expect(treesOf(doc)).toEqual([{ text: 'deep' }]);
  });
});

describe('OPML round trip', () => {
  it('keeps the tree, texts with markup, notes, floating topics and the title; loses icons and tasks', () => {
    const doc = sampleDoc();
    const back = importOpml(exportOpml(doc));
    expect(back.title).toBe(doc.title);
    const expected = treesOf(doc, { icon: false, task: false });
    // A note's line break comes back as a space: attribute values are normalised on reading.
    expected[0].note = 'two lines';
    expect(treesOf(back)).toEqual(expected);
  });
});

describe('OPML files written by other tools', () => {
  it('a feed list with an empty head takes its title from the first outline and links from xmlUrl', () => {
    const doc = importOpml(fixture('feeds-empty-head.opml'));
    expect(doc.title).toBe('NANN-Feeds.opml');
    expect(treesOf(doc)).toEqual([
      { text: '[NANN-Feeds.opml](http://example.com/SubscriptionLists/NANN-Feeds.opml)' },
      { text: '[Daily Notes](http://example.com/daily.xml)' },
      { text: '[Only a title](http://example.com/t.xml)' },
      { text: '' },
    ]);
  });

  it('an OPML 1.1 outline keeps its escaped HTML as text, reads OUTLINE and nested notes', () => {
    const doc = importOpml(fixture('outliner-1.1.opml'));
    expect(doc.title).toBe('07.opml');
    expect(treesOf(doc)).toEqual([
      {
        text: '<a href="http://example.com/a">A link in HTML</a>',
        children: [{ text: 'Second level & more' }, { text: 'With a note', note: 'line one\nline two' }],
      },
      { text: 'Plain headline' },
      { text: 'Shouting headline' },
      { text: 'Last', children: [{ text: 'inline child' }] },
    ]);
  });

  it('an OPML 2.0 tree of regions reads with its nesting', () => {
    const doc = importOpml(fixture('regions-2.0.opml'));
    expect(doc.title).toBe('states.opml');
    expect(treesOf(doc)).toEqual([
      {
        text: 'United States',
        children: [
          { text: 'Far West', children: [{ text: 'Alaska' }, { text: 'California' }] },
          { text: 'Great Plains', children: [{ text: 'Kansas' }] },
          { text: 'New England' },
        ],
      },
    ]);
  });

  it.each([
    ['feeds-no-outlines.opml', /^OPML has no <outline> elements$/],
    ['feeds-malformed.opml', /^OPML parse failed: /],
  ])('%s fails with its message', (name, message) => {
    expect(() => importOpml(fixture(name))).toThrow(message);
  });
});

describe('OPML round trip of random maps', () => {
  // Any text XML can carry in an attribute without normalising it: no tabs or line breaks.
  const unit = fc.oneof(
    fc.constantFrom(...'a Z&<>"\'=/;#[]()*'.split('')),
    fc.constantFrom('中', '😀', 'é', '\u00A0'),
  );
  const text = fc.string({ unit, maxLength: 14 });
  const maps = documentArbitrary({ text, note: text });

  it('gives back the same trees and title', () => {
    fc.assert(
      fc.property(maps, (doc) => {
        const back = importOpml(exportOpml(doc));
        expect(treesOf(back)).toEqual(treesOf(doc));
        expect(back.title).toBe(doc.title.trim() || doc.nodes.n0.text);
      }),
      { seed: 20261215, numRuns: 500 },
    );
  });
});

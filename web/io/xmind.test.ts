// @vitest-environment happy-dom
import { strFromU8 } from 'fflate';
import { beforeAll, describe, expect, it, vi } from 'vitest';
import { setLocale } from '../i18n';
import { expectConsistent, treesOf, type TreeShape } from './testing/outlineTree';
import { entriesOf, noise, patchEntry, xmindFixture, zipOf } from './testing/zipFixtures';
import { XMIND_ENTRY_LIMIT } from './xmindArchive';
import { importXmind } from './xmindImport';
import { importXmindJson } from './xmindJson';
import { importXmindXml } from './xmindXml';

// External programs and property runs share the machine with the other suites.
vi.setConfig({ testTimeout: 30_000 });

beforeAll(() => setLocale('en'));

const modern = () => xmindFixture('modern.xmind');
const modernEntries = () => entriesOf(modern());
const json = (value: unknown) => JSON.stringify(value);
const xml = (sheets: string) =>
  `<?xml version="1.0" encoding="UTF-8"?><xmap-content xmlns="urn:xmind:xmap:xmlns:content:2.0" xmlns:svg="http://www.w3.org/2000/svg">${sheets}</xmap-content>`;

const MODERN_TREES: TreeShape[] = [
  {
    text: 'Computer science',
    note: 'The study of computation',
    children: [
      {
        text: 'Languages',
        children: [
          { text: 'static' },
          { text: 'dynamic', note: 'The static languages are fast more than dynamic language' },
        ],
      },
      { text: 'Algorithms' },
      { text: 'Systems', children: [{ text: 'Operating systems' }] },
      { text: 'Theory' },
    ],
  },
  { text: 'Floating idea', children: [{ text: 'under the idea' }] },
  { text: 'Sheet two', children: [{ text: 'its child' }] },
];

describe('importXmind on workbooks written by other tools', () => {
  it('reads content.json before the stub content.xml beside it', () => {
    const doc = importXmind(modern());
    expectConsistent(doc);
    expect(doc.title).toBe('Computer science');
    expect(treesOf(doc)).toEqual(MODERN_TREES);
  });

  it('takes the same bytes as an ArrayBuffer', () => {
    const bytes = modern();
    const buffer = new Uint8Array(bytes).buffer;
    expect(treesOf(importXmind(buffer))).toEqual(MODERN_TREES);
  });

  it('reads the stub content.xml when it stands alone: the warning map', () => {
    const doc = importXmind(zipOf({ 'content.xml': modernEntries()['content.xml'] }));
    expect(doc.title).toBe('Warning\n警告\nAttention\nWarnung\n경고');
    expect(treesOf(doc)[0].children).toHaveLength(1);
  });

  it('reads a ZIP64 archive', () => {
    expect(treesOf(importXmind(xmindFixture('zip64.xmind')))).toEqual(MODERN_TREES);
  });

  it('reads an older XML workbook: namespaces, untyped and detached groups, later sheets', () => {
    const doc = importXmind(xmindFixture('legacy.xmind'));
    expectConsistent(doc);
    expect(doc.title).toBe('Project');
    expect(treesOf(doc)).toEqual([
      {
        text: 'Project',
        note: 'root note',
        children: [{ text: 'Plan', children: [{ text: 'Scope' }] }, { text: 'Build' }, { text: '' }],
      },
      { text: 'Loose end' },
      { text: 'Loose of loose' },
      { text: 'Second', children: [{ text: 'untyped group child' }] },
    ]);
  });

  it('decodes entries as UTF-8 and drops a byte order mark', () => {
    const withBom = new Uint8Array([
      0xef,
      0xbb,
      0xbf,
      ...new TextEncoder().encode(json({ rootTopic: { title: 'Ünïcode' } })),
    ]);
    expect(importXmind(zipOf({ 'content.json': withBom })).title).toBe('Ünïcode');
  });
});

describe('importXmind failures', () => {
  const entries = () => ({ 'content.json': json([{ rootTopic: { title: 'x' } }]), 'a.txt': noise(70_000) });
  it.each<[string, () => Uint8Array, RegExp]>([
    [
      'bytes that are no archive',
      () => new TextEncoder().encode('not a zip at all'),
      /^Not a valid XMind file \(zip decompression failed: .+\)$/,
    ],
    ['an empty file', () => new Uint8Array(0), /zip decompression failed/],
    ['a truncated archive', () => modern().slice(0, 600), /zip decompression failed/],
    [
      'an entry compressed with bzip2',
      () => patchEntry(zipOf(entries()), 'a.txt', { compression: 12 }),
      /zip decompression failed: unknown compression type 12\)$/,
    ],
    [
      'an entry compressed with Deflate64',
      () => patchEntry(zipOf(entries()), 'content.json', { compression: 9 }),
      /unknown compression type 9/,
    ],
    [
      'damaged deflate data',
      () => {
        const archive = zipOf(entries());
        archive.fill(0xff, 100, 140);
        return archive;
      },
      /zip decompression failed/,
    ],
    [
      'an entry declared larger than 64 MiB',
      () => patchEntry(zipOf(entries()), 'a.txt', { originalSize: XMIND_ENTRY_LIMIT + 1 }),
      /larger than 64 MiB/,
    ],
    [
      'entries declaring more than 256 MiB in all',
      () => {
        const names = ['a', 'b', 'c', 'd', 'e'];
        let archive = zipOf(Object.fromEntries(names.map((name, i) => [name, noise(70_000, i + 2)])));
        for (const name of names) archive = patchEntry(archive, name, { originalSize: 60 * 1024 * 1024 });
        return archive;
      },
      /larger than 256 MiB in all/,
    ],
    [
      'a damaged entry before an oversized one: the sizes are checked before anything is inflated',
      () => {
        let archive = zipOf({ first: noise(70_000, 9), second: noise(70_000, 10) });
        archive = patchEntry(archive, 'second', { originalSize: XMIND_ENTRY_LIMIT + 1 });
        archive.fill(0, 60, 200);
        return archive;
      },
      /second is larger than 64 MiB/,
    ],
  ])('%s', (_name, bytes, message) => {
    expect(() => importXmind(bytes())).toThrow(message);
  });

  it('names the first six entries of an archive without content', () => {
    const names = ['mimetype', 'b/1.png', 'c.txt', 'd9', 'e.json', 'f', 'g', 'h'];
    const archive = zipOf(Object.fromEntries(names.map((name) => [name, name])));
    expect(() => importXmind(archive)).toThrow(
      'Not a valid XMind file (missing content.json or content.xml; files: mimetype, b/1.png, c.txt, d9, e.json, f)',
    );
  });

  it('finds content.json only at the top of the archive', () => {
    expect(() => importXmind(zipOf({ 'sub/content.json': '{}' }))).toThrow(/missing content.json/);
  });
});

describe('importXmindJson', () => {
  it.each<[string, unknown, string, TreeShape[]]>([
    ['one sheet object instead of a list', { rootTopic: { title: 'R' } }, 'R', [{ text: 'R' }]],
    ['no central title: the sheet title', [{ title: 'Sheet', rootTopic: {} }], 'Sheet', [{ text: 'Sheet' }]],
    ['no title anywhere: the message', [{ rootTopic: {} }], 'Imported XMind', [{ text: 'Imported XMind' }]],
    [
      'a central title of spaces wins before trimming',
      [{ title: 'Sheet', rootTopic: { title: '   ' } }],
      'Imported XMind',
      [{ text: 'Imported XMind' }],
    ],
    [
      'fields of the wrong type count as absent',
      [
        {
          title: 7,
          rootTopic: {
            title: ['x'],
            notes: { plain: { content: 5 } },
            children: {
              attached: [null, 3, { title: 9 }, { title: 'ok', children: { attached: 'no' } }],
              detached: {},
            },
          },
        },
        'not a sheet',
        { rootTopic: 'not a topic' },
      ],
      'Imported XMind',
      [{ text: 'Imported XMind', children: [{ text: '' }, { text: 'ok' }] }],
    ],
  ])('%s', (_name, value, title, trees) => {
    const doc = importXmindJson(json(value));
    expectConsistent(doc);
    expect(doc.title).toBe(title);
    expect(treesOf(doc)).toEqual(trees);
  });

  it('adds detached topics of any topic as floating topics in depth-first order', () => {
    const doc = importXmindJson(
      json({
        rootTopic: {
          title: 'R',
          children: {
            attached: [
              { title: 'a', children: { detached: [{ title: 'a-float' }], attached: [{ title: 'a1' }] } },
            ],
            detached: [{ title: 'r-float' }],
          },
        },
      }),
    );
    expect(treesOf(doc)).toEqual([
      { text: 'R', children: [{ text: 'a', children: [{ text: 'a1' }] }] },
      { text: 'a-float' },
      { text: 'r-float' },
    ]);
  });

  it.each([
    ['text that is not JSON', '{ nope', /^content.json parse failed: .+/],
    ['an empty list', '[]', /^content.json has no valid sheet or rootTopic$/],
    ['a first sheet without rootTopic', json([{ title: 'x' }, { rootTopic: {} }]), /no valid sheet/],
    ['null', 'null', /no valid sheet/],
    ['a number', '42', /no valid sheet/],
  ])('fails on %s', (_name, text, message) => {
    expect(() => importXmindJson(text)).toThrow(message);
  });

  it('reads a chain nested 20,000 topics deep without running out of stack', { timeout: 30_000 }, () => {
    // Written out as text: building it as an object and stringifying it would recurse.
    let topic = '{"title":"leaf"}';
    for (let i = 0; i < 20_000; i += 1) topic = `{"title":"t${i}","children":{"attached":[${topic}]}}`;
    const doc = importXmindJson(`{"rootTopic":${topic}}`);
    expect(Object.keys(doc.nodes)).toHaveLength(20_001);
  });
});

describe('importXmindXml', () => {
  const sheet = (topic: string, title = '') =>
    `<sheet>${topic}${title ? `<title>${title}</title>` : ''}</sheet>`;
  it.each<[string, string, string, TreeShape[]]>([
    [
      'a central topic with only a detached group gets no children and each floating topic once',
      xml(
        sheet(
          '<topic><title>R</title><children><topics type="detached"><topic><title>F</title></topic></topics></children></topic>',
        ),
      ),
      'R',
      [{ text: 'R' }, { text: 'F' }],
    ],
    [
      'the attached group wins over an earlier untyped one; the first untyped one serves without it',
      xml(
        sheet(
          '<topic><title>R</title><children><topics><topic><title>untyped</title></topic></topics><topics type="attached"><topic><title>attached</title></topic></topics></children></topic>',
        ) +
          sheet(
            '<topic><title>S</title><children><topics type="detached"/><topics type="other"><topic><title>other</title></topic></topics></children></topic>',
          ),
      ),
      'R',
      [
        { text: 'R', children: [{ text: 'attached' }] },
        { text: 'S', children: [{ text: 'other' }] },
      ],
    ],
    [
      'a title of spaces falls through to the sheet title',
      xml(sheet('<topic><title>  </title></topic>', ' Sheet ')),
      'Sheet',
      [{ text: 'Sheet' }],
    ],
    [
      'no title anywhere: the message',
      xml(sheet('<topic/>')),
      'Imported XMind',
      [{ text: 'Imported XMind' }],
    ],
    [
      'lookups take direct children only; sheets are found anywhere; prefixes do not matter',
      `<x:root xmlns:x="u"><wrap><x:sheet><x:topic><x:title>R</x:title><extra><title>not mine</title></extra><x:notes><x:plain> p </x:plain></x:notes></x:topic></x:sheet></wrap></x:root>`,
      'R',
      [{ text: 'R', note: 'p' }],
    ],
  ])('%s', (_name, text, title, trees) => {
    const doc = importXmindXml(text);
    expectConsistent(doc);
    expect(doc.title).toBe(title);
    expect(treesOf(doc)).toEqual(trees);
  });

  it.each([
    ['text that is not XML', 'not <xml', /^content.xml parse failed: .+/],
    [
      'entities it declares for itself',
      xml('<sheet><topic><title>&a;</title></topic></sheet>').replace(
        '?>',
        '?><!DOCTYPE x [<!ENTITY a "lol">]>',
      ),
      /^content.xml parse failed: the file declares entities of its own, which are not read$/,
    ],
    ['no sheet', xml('<nothing/>'), /^content.xml has no sheets$/],
    [
      'a first sheet without a topic',
      xml('<sheet><title>x</title></sheet><sheet><topic/></sheet>'),
      /^content.xml first sheet has no root topic$/,
    ],
  ])('fails on %s', (_name, text, message) => {
    expect(() => importXmindXml(text)).toThrow(message);
  });

  it('cuts the parser’s report to 200 characters', () => {
    let message = '';
    try {
      importXmindXml(`<a>${'<b>'.repeat(50)}`);
    } catch (reason) {
      message = (reason as Error).message;
    }
    expect(message.startsWith('content.xml parse failed: ')).toBe(true);
    expect(message.length).toBeLessThanOrEqual('content.xml parse failed: '.length + 200);
  });

  it('reads the stub from a real workbook entry as the warning map', () => {
    const doc = importXmindXml(strFromU8(modernEntries()['content.xml']));
    expect(doc.nodes[doc.rootId].children).toHaveLength(1);
  });
});

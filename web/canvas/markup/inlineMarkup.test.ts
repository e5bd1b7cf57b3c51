import { describe, expect, test } from 'vitest';
import {
  escapeHtml,
  inlinePlainText,
  inlineToHtml,
  linkMarkup,
  nextInlineToken,
  parseInline,
} from './inlineMarkup';

describe('parseInline', () => {
  test.each([
    [
      'x**b**y',
      [
        ['text', 'x'],
        ['bold', 'b'],
        ['text', 'y'],
      ],
    ],
    ['[spec](docs/a.md)', [['link', 'spec', 'docs/a.md']]],
    ['[x[y](z)', [['link', 'x[y', 'z']]],
    ['[a](b c)', [['text', '[a](b c)']]],
    ['[](b)', [['text', '[](b)']]],
    ['[a]()', [['text', '[a]()']]],
    ['[a] (b)', [['text', '[a] (b)']]],
    ['[a](b\u00a0c)', [['text', '[a](b\u00a0c)']]],
    ['[a](b', [['text', '[a](b']]],
    [
      '2*3*4',
      [
        ['text', '2'],
        ['italic', '3'],
        ['text', '4'],
      ],
    ],
    [
      'a * b * c',
      [
        ['text', 'a '],
        ['italic', ' b '],
        ['text', ' c'],
      ],
    ],
    ['**a**', [['bold', 'a']]],
    [
      '***x***',
      [
        ['text', '*'],
        ['bold', 'x'],
        ['text', '*'],
      ],
    ],
    ['*a**b*', [['text', '*a**b*']]],
    ['*a**b* *c*', [['text', '*a**b* *c*']]],
    ['**[a](b)**', [['bold', '[a](b)']]],
    ['****', [['text', '****']]],
    ['**a', [['text', '**a']]],
    [
      'see [x](y) and *z*!',
      [
        ['text', 'see '],
        ['link', 'x', 'y'],
        ['text', ' and '],
        ['italic', 'z'],
        ['text', '!'],
      ],
    ],
    [
      '*a* and **b**',
      [
        ['italic', 'a'],
        ['text', ' and '],
        ['bold', 'b'],
      ],
    ],
    ['<b>&amp;', [['text', '<b>&amp;']]],
  ])('%s', (text, expected) => {
    const segments = parseInline(text).map((s) =>
      s.href === undefined ? [s.kind, s.value] : [s.kind, s.value, s.href],
    );
    expect(segments).toEqual(expected);
  });

  test('an empty or absent text gives no segments', () => {
    expect(parseInline('')).toEqual([]);
    expect(parseInline(undefined)).toEqual([]);
  });

  test('nextInlineToken reports positions; on equal starts a link wins', () => {
    expect(nextInlineToken('ab [c](d) *e*', 0)).toEqual({
      kind: 'link',
      start: 3,
      end: 9,
      value: 'c',
      href: 'd',
    });
    expect(nextInlineToken('ab [c](d) *e*', 9)).toEqual({ kind: 'italic', start: 10, end: 13, value: 'e' });
    // The italic candidate looks before `from`: here the opening asterisk touches one before it.
    expect(nextInlineToken('**a*', 1)).toBeUndefined();
  });
});

describe('plain text and rendering', () => {
  test.each([
    ['x**b**y', 'xby'],
    ['[spec](docs/a.md)', 'spec'],
    ['***x***', '*x*'],
    ['plain', 'plain'],
  ])('inlinePlainText(%s) is %s', (text, plain) => {
    expect(inlinePlainText(text)).toBe(plain);
  });

  test('escapeHtml escapes the ampersand first and keeps the apostrophe', () => {
    expect(escapeHtml(`<a href="x">&amp;'`)).toBe("&lt;a href=&quot;x&quot;&gt;&amp;amp;'");
  });

  test.each([
    ['x**b**y', 'x<strong>b</strong>y'],
    ['2*3*4', '2<em>3</em>4'],
    ['[spec](docs/a.md)', '<a href="docs/a.md" data-link="1">spec</a>'],
    ['[<i>](x"onclick="y)', '<a href="x&quot;onclick=&quot;y" data-link="1">&lt;i&gt;</a>'],
    ['<b>Tom & Jerry</b>', '&lt;b&gt;Tom &amp; Jerry&lt;/b&gt;'],
  ])('inlineToHtml(%s)', (text, html) => {
    expect(inlineToHtml(text)).toBe(html);
  });
});

describe('linkMarkup', () => {
  // The target cannot hold ")" or white space: those are written percent-encoded, which names the same
  // address, so the written text reads back as the one link with the label as given.
  test.each([
    [
      'a closing parenthesis',
      'Mercury',
      'https://en.wikipedia.org/wiki/Mercury_(planet)',
      'https://en.wikipedia.org/wiki/Mercury_(planet%29',
    ],
    ['an opening parenthesis', 'x', 'https://x.test/a(b', 'https://x.test/a(b'],
    ['a closing bracket', 'x', 'https://x.test/?a[]=1', 'https://x.test/?a[]=1'],
    ['spaces', 'notes', 'docs/file name.md', 'docs/file%20name.md'],
    ['other white space', 'x', 'a\tb\nc\u00a0d\u3000e\ufeff', 'a%09b%0Ac%C2%A0d%E3%80%80e%EF%BB%BF'],
    ['an escape already written', 'x', 'https://x.test/%29%20', 'https://x.test/%29%20'],
    ['letters beyond ASCII', '地图', 'https://x.test/地 图)', 'https://x.test/地%20图%29'],
    ['a label with parentheses, spaces and an opening bracket', 'see (a) [b', 'u', 'u'],
    ['a label with markers', '**not bold**', 'u', 'u'],
  ])('reads back with %s', (_name, label, url, href) => {
    const text = linkMarkup(label, url);
    expect(parseInline(text)).toEqual([{ kind: 'link', value: label, href }]);
    expect(parseInline(`before ${text} after`)).toEqual([
      { kind: 'text', value: 'before ' },
      { kind: 'link', value: label, href },
      { kind: 'text', value: ' after' },
    ]);
  });
});

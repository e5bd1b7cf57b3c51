import { describe, expect, test } from 'vitest';
import { escapeHtml, inlinePlainText, inlineToHtml, nextInlineToken, parseInline } from './inlineMarkup';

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

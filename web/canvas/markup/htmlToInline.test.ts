// @vitest-environment happy-dom
import { describe, expect, test } from 'vitest';
import { htmlToInline } from './htmlToInline';
import { inlineToHtml } from './inlineMarkup';

describe('htmlToInline', () => {
  test.each([
    ['plain &amp; decoded &lt;b&gt;', 'plain & decoded <b>'],
    ['<strong>a</strong><b>b</b>', '**a****b**'],
    ['<em>a</em> <i>b</i>', '*a* *b*'],
    ['<a href="docs/a.md" data-link="1">spec</a>', '[spec](docs/a.md)'],
    ['<a>label</a>', '[label]()'],
    ['<A HREF="x">y</A>', '[y](x)'],
    ['one<br>two', 'onetwo'],
    ['<div>one</div><div>two</div>', 'onetwo'],
    ['a<!-- note -->b', 'ab'],
    ['<span style="color:red"><b>x</b></span>', '**x**'],
    ['  spaced  ', '  spaced  '],
    ['<a href="https://x.test/a (b)">c</a>', '[c](https://x.test/a%20(b%29)'],
  ])('%s', (html, text) => {
    expect(htmlToInline(html)).toBe(text);
  });

  test('parses in a document of its own: nothing reaches the page', () => {
    const before = document.body.innerHTML;
    htmlToInline(
      '<img src="x" onerror="document.body.dataset.ran=1"><script>document.body.dataset.ran=1</script>',
    );
    expect(document.body.innerHTML).toBe(before);
    expect(document.body.dataset.ran).toBeUndefined();
  });

  test('deeply nested markup is read without recursion', () => {
    const depth = 5000;
    expect(htmlToInline('<span>'.repeat(depth) + 'x' + '</span>'.repeat(depth))).toBe('x');
  });

  test.each([
    'x**b**y',
    '[spec](docs/a.md)',
    '2*3*4',
    '<b>Tom & "Jerry"</b>',
    '*a**b*',
    "it's [a](b?c=1&d=2)",
    'go [Mercury](https://en.wikipedia.org/wiki/Mercury_(planet%29) [x](docs/file%20name.md)',
  ])('round trip of %s', (text) => {
    expect(htmlToInline(inlineToHtml(text))).toBe(text);
  });
});

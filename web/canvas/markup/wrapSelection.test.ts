// The editing command behind wrapSelection exists only in real browsers, so this runs in Chromium.
import { chromium, type Browser, type Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { wrapSelection } from './wrapSelection';

let browser: Browser;
let page: Page;

beforeAll(async () => {
  browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking'],
  });
  page = await browser.newPage();
}, 60_000);

afterAll(async () => {
  await browser?.close();
});

/** Opens a field holding `html`, selects `start`..`end` of its text (a caret when equal), wraps. */
async function wrapIn(html: string, start: number | null, end: number | null, open = '**', close = '**') {
  await page.setContent(`<div id="field" contenteditable="true">${html}</div>`);
  await page.focus('#field');
  return page.evaluate(
    ({ source, start, end, open, close }) => {
      const field = document.getElementById('field') as HTMLElement;
      const selection = window.getSelection() as Selection;
      selection.removeAllRanges();
      if (start !== null && end !== null) {
        const walker = document.createTreeWalker(field, NodeFilter.SHOW_TEXT);
        const at = (offset: number): [Node, number] => {
          let left = offset;
          for (let node = walker.nextNode(); node; node = walker.nextNode()) {
            const length = (node.nodeValue ?? '').length;
            if (left <= length) return [node, left];
            left -= length;
          }
          return [field, field.childNodes.length];
        };
        const range = document.createRange();
        range.setStart(...at(start));
        walker.currentNode = field;
        range.setEnd(...at(end));
        selection.addRange(range);
      }
      const wrap = new Function(`return (${source})`)() as (open: string, close: string) => boolean;
      return { wrapped: wrap(open, close), text: field.textContent };
    },
    { source: wrapSelection.toString(), start, end, open, close },
  );
}

describe('wrapSelection in a real browser', () => {
  test('wraps the selected text in the markers', async () => {
    expect(await wrapIn('hello world', 6, 11)).toEqual({ wrapped: true, text: 'hello **world**' });
    expect(await wrapIn('hello world', 0, 5, '*', '*')).toEqual({ wrapped: true, text: '*hello* world' });
  });

  test('keeps only the plain text of a formatted selection', async () => {
    expect(await wrapIn('<b>bo</b>ld', 0, 4)).toEqual({ wrapped: true, text: '**bold**' });
  });

  test('with nothing selected puts the caret between the markers', async () => {
    expect(await wrapIn('ab', 2, 2)).toEqual({ wrapped: true, text: 'ab****' });
    await page.keyboard.type('x');
    expect(await page.textContent('#field')).toBe('ab**x**');
  });

  test('joins the field undo like typing', async () => {
    await wrapIn('hello world', 6, 11);
    await page.keyboard.press('Control+z');
    expect(await page.textContent('#field')).toBe('hello world');
  });

  test('reports false without a selection', async () => {
    expect(await wrapIn('hello', null, null)).toEqual({ wrapped: false, text: 'hello' });
  });
});

// Where the palette, the icon picker, the top bar and the dialogs put their parts at the usual window size.
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { topic } from './editorPage';
import { editorSession } from './session';

const session = editorSession();
const VIEWPORT = { width: 1280, height: 800 };

const start = () => session.start({ viewport: VIEWPORT });

interface Placed {
  left: number;
  /** How many key caps or whether a hint: what tells the rows apart. */
  kind: string;
}

describe('the panels at 1280 x 800', () => {
  it('starts every palette title at the same x, with or without a hint', async () => {
    const { page } = await start();
    await page.keyboard.press('Control+k');
    await page.locator('.qv-palette__item').first().waitFor();
    const placed: Placed[] = await page.locator('.qv-palette__item').evaluateAll((items) =>
      items.map((item) => ({
        left: Math.round(item.querySelector('.qv-palette__title')!.getBoundingClientRect().left),
        kind: item.querySelector('.qv-palette__hint') ? 'hint' : 'no hint',
      })),
    );
    expect(new Set(placed.map((p) => p.kind))).toEqual(new Set(['hint', 'no hint']));
    expect(new Set(placed.map((p) => p.left)).size).toBe(1);
  });

  it('shows every icon picker tab label whole, on a short category and on a long one', async () => {
    const { page } = await start();
    await topic(page, 'Operations').click();
    await page.getByRole('button', { name: 'Node properties' }).click();
    await page.locator('.qv-icon-trigger').click();
    await page.locator('.qv-icon-picker__tabs').waitFor();
    // The long categories make the grid tall, which is when the strip used to lose height.
    for (const category of ['Common', 'Objects', 'Symbols']) {
      await page.locator('.qv-icon-picker__tab', { hasText: category }).click();
      const cut = await page.locator('.qv-icon-picker__tabs').evaluate((strip) => {
        const box = strip.getBoundingClientRect();
        return [...strip.querySelectorAll('.qv-icon-picker__tab')]
          .filter((tab) => {
            const r = tab.getBoundingClientRect();
            const inside =
              r.left >= box.left && r.right <= box.right && r.top >= box.top && r.bottom <= box.bottom;
            return !inside || tab.scrollWidth > tab.clientWidth || tab.scrollHeight > tab.clientHeight;
          })
          .map((tab) => tab.textContent);
      });
      expect(cut, `labels cut with ${category} open`).toEqual([]);
    }
  });

  it('names the palette shortcut on the top bar button as its tooltip does', async () => {
    const { page } = await start();
    const button = page.getByTitle('Command palette (Ctrl+K)');
    expect(await button.textContent()).toContain('Ctrl+K');
  });

  it('lines up the shortcut labels whatever the number of key caps, and shows the last row unscrolled', async () => {
    const { page } = await start();
    await page.locator('.qv-statusbar__help').click();
    const body = page.locator('.qv-shortcuts__body');
    await body.waitFor();
    // Labels line up within each of the two columns, so rows are grouped by their group's x.
    const rows: (Placed & { column: number })[] = await page
      .locator('.qv-shortcuts__row')
      .evaluateAll((els) =>
        els.map((el) => ({
          column: Math.round(el.closest('.qv-shortcuts__group')!.getBoundingClientRect().left),
          left: Math.round(el.querySelector('.qv-shortcuts__label')!.getBoundingClientRect().left),
          kind: String(el.querySelectorAll('.qv-kbd').length),
        })),
      );
    expect(new Set(rows.map((r) => r.kind))).toEqual(new Set(['1', '2', '3']));
    const columns = [...new Set(rows.map((r) => r.column))];
    expect(columns).toHaveLength(2);
    for (const column of columns) {
      const lefts = rows.filter((r) => r.column === column).map((r) => r.left);
      expect(new Set(lefts).size, `labels of the column at x ${column}`).toBe(1);
    }
    const unscrolled = await lastRowShown(page);
    expect(unscrolled).toEqual({ scrollable: false, lastRowInside: true });
  });

  it('draws the AI settings dialog min(680px, 94vw) wide', async () => {
    const { page } = await start();
    await page.getByRole('button', { name: /AI settings/ }).click();
    const dialog = page.locator('.qv-ai-settings');
    await dialog.waitFor();
    const width = await dialog.evaluate((el) => el.getBoundingClientRect().width);
    expect(width).toBeCloseTo(Math.min(680, 0.94 * VIEWPORT.width), 0);
  });
});

async function lastRowShown(page: Page): Promise<{ scrollable: boolean; lastRowInside: boolean }> {
  return page.locator('.qv-shortcuts__body').evaluate((body) => {
    const rows = body.querySelectorAll('.qv-shortcuts__row');
    const last = rows[rows.length - 1].getBoundingClientRect();
    return {
      scrollable: body.scrollHeight > body.clientHeight,
      lastRowInside: last.bottom <= body.getBoundingClientRect().bottom,
    };
  });
}

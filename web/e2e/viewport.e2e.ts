import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { centreOf, emptyCanvasPoint, topic, viewState, type ViewState } from './editorPage';
import { editorSession } from './session';

const session = editorSession();

const selectedCount = (page: Page) => page.locator('.qv-node.is-selected').count();

/** The canvas transform is read back with six significant digits. */
async function expectMovedBy(page: Page, before: ViewState, dx: number, dy: number) {
  const after = await viewState(page);
  expect(after.tx - before.tx).toBeCloseTo(dx, 2);
  expect(after.ty - before.ty).toBeCloseTo(dy, 2);
  expect(after.scale).toBe(before.scale);
}

async function drag(
  page: Page,
  from: { x: number; y: number },
  dx: number,
  dy: number,
  button: 'left' | 'middle',
) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down({ button });
  await page.mouse.move(from.x + dx / 2, from.y + dy / 2);
  await page.mouse.move(from.x + dx, from.y + dy);
  await page.mouse.up({ button });
}

describe('panning', () => {
  it('follows a press on the empty canvas one to one and marks the viewport while it runs', async () => {
    const { page } = await session.start();
    const before = await viewState(page);
    const start = await emptyCanvasPoint(page);
    await page.mouse.move(start.x, start.y);
    await page.mouse.down();
    await page.mouse.move(start.x + 80, start.y - 50);
    expect(await page.locator('.qv-viewport.is-panning').count()).toBe(1);
    // Released outside the window: the pan still ends.
    await page.mouse.move(start.x + 2000, start.y - 50);
    await page.mouse.up();
    await expectMovedBy(page, before, 2000, -50);
    expect(await page.locator('.qv-viewport.is-panning').count()).toBe(0);
  });

  it('pans with the middle button on a topic without selecting it', async () => {
    const { page } = await session.start();
    await page.locator('.qv-viewport').click({ position: { x: 10, y: 10 } });
    const before = await viewState(page);
    await drag(page, await centreOf(topic(page, 'Operations')), -60, 40, 'middle');
    await expectMovedBy(page, before, -60, 40);
    expect(await selectedCount(page)).toBe(0);
  });

  it('pans with Space held, also from a topic, and shows the grab cursor meanwhile', async () => {
    const { page } = await session.start();
    await page.locator('.qv-viewport').click({ position: { x: 10, y: 10 } });
    const before = await viewState(page);
    await page.keyboard.down('Space');
    expect(await page.evaluate(() => document.body.style.cursor)).toBe('grab');
    await drag(page, await centreOf(topic(page, 'Operations')), 30, 30, 'left');
    await page.keyboard.up('Space');
    expect(await page.evaluate(() => document.body.style.cursor)).toBe('');
    await expectMovedBy(page, before, 30, 30);
    expect(await selectedCount(page)).toBe(0);
  });

  it('pans with the plain wheel, and the page itself never scrolls', async () => {
    const { page } = await session.start();
    const before = await viewState(page);
    const p = await emptyCanvasPoint(page);
    await page.mouse.move(p.x, p.y);
    await page.mouse.wheel(30, 120);
    await expect.poll(async () => (await viewState(page)).ty).toBeCloseTo(before.ty - 120, 2);
    await expectMovedBy(page, before, -30, -120);
    expect(
      await page.evaluate(() => [window.scrollX, window.scrollY, document.scrollingElement?.scrollTop]),
    ).toEqual([0, 0, 0]);
  });

  it('types a space in a topic being edited instead of arming the pan', async () => {
    const { page } = await session.start();
    await topic(page, 'Operations').dblclick();
    await page.keyboard.type('a b');
    expect(await page.evaluate(() => document.body.style.cursor)).toBe('');
    expect(await page.locator('.qv-node.is-editing .qv-node__text').textContent()).toBe('a b');
  });
});

describe('zooming', () => {
  async function ctrlWheel(page: Page, at: { x: number; y: number }, deltaY: number, times: number) {
    await page.mouse.move(at.x, at.y);
    await page.keyboard.down('Control');
    for (let i = 0; i < times; i++) await page.mouse.wheel(0, deltaY);
    await page.keyboard.up('Control');
  }

  it('keeps the canvas point under the pointer while Ctrl+wheel zooms', async () => {
    const { page } = await session.start();
    const viewport = (await page.locator('.qv-viewport').boundingBox())!;
    const at = { x: viewport.x + 200, y: viewport.y + 100 };
    const before = await viewState(page);
    const canvasPoint = { x: (200 - before.tx) / before.scale, y: (100 - before.ty) / before.scale };
    await ctrlWheel(page, at, -100, 1);
    await expect.poll(async () => (await viewState(page)).scale).toBeCloseTo(before.scale / 0.92, 5);
    const after = await viewState(page);
    expect(canvasPoint.x * after.scale + after.tx).toBeCloseTo(200, 2);
    expect(canvasPoint.y * after.scale + after.ty).toBeCloseTo(100, 2);
  });

  it('stays within 0.15 and 4', async () => {
    const { page } = await session.start();
    const centre = await centreOf(page.locator('.qv-viewport'));
    await ctrlWheel(page, centre, -100, 30);
    await expect.poll(async () => (await viewState(page)).scale).toBe(4);
    await ctrlWheel(page, centre, 100, 40);
    await expect.poll(async () => (await viewState(page)).scale).toBe(0.15);
    await expect.poll(() => page.locator('.qv-statusbar').textContent()).toContain('15%');
  });

  it('lays out from the boxes’ own sizes, not their zoomed ones: every connector ends on its boxes’ edges', async () => {
    const { page } = await session.start();
    const centre = await centreOf(page.locator('.qv-viewport'));
    await ctrlWheel(page, centre, -100, 10);
    await expect.poll(async () => (await viewState(page)).scale).toBeGreaterThan(1.4);
    await topic(page, 'Operations').dblclick();
    await page.keyboard.type('A much longer text for this branch');
    await page.keyboard.press('Enter');
    await expect
      .poll(() =>
        page.evaluate(() => {
          const boxes = [...document.querySelectorAll<HTMLElement>('.qv-node')].map((el) => {
            const x = parseFloat(el.style.left);
            const y = parseFloat(el.style.top);
            return { left: x, right: x + el.offsetWidth, middle: y + el.offsetHeight / 2 };
          });
          const touches = (px: number, py: number) =>
            boxes.some(
              (b) =>
                Math.abs(b.middle - py) < 0.6 &&
                (Math.abs(b.left - px) < 0.6 || Math.abs(b.right - px) < 0.6),
            );
          const paths = [...document.querySelectorAll('.qv-connectors path')];
          return paths.filter((p) => {
            const n = (p.getAttribute('d') ?? '').replace(/,/g, ' ').split(/\s+/).filter(Boolean);
            return !(
              touches(Number(n[1]), Number(n[2])) && touches(Number(n[n.length - 2]), Number(n[n.length - 1]))
            );
          }).length;
        }),
      )
      .toBe(0);
  });
});

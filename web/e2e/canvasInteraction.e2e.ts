import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { serializeDocument } from '../model/documentJson';
import { generateStress } from '../model/stress';
import { centreOf, emptyCanvasPoint, topic } from './editorPage';
import { editorSession } from './session';

const session = editorSession();

const boxCount = (page: Page) => page.locator('.qv-node').count();

async function dragBy(page: Page, from: { x: number; y: number }, to: { x: number; y: number }) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move((from.x + to.x) / 2, (from.y + to.y) / 2, { steps: 4 });
  await page.mouse.move(to.x, to.y, { steps: 4 });
  await page.mouse.up();
}

describe('canvas drag', () => {
  it('drops a topic onto another one as its last child', async () => {
    const { page } = await session.start();
    const moved = topic(page, 'Operations');
    const target = topic(page, 'Visual Design');
    await dragBy(page, await centreOf(moved), await centreOf(target));
    // Now a child of the target: collapsing the target hides it.
    await target.click();
    await page.keyboard.press('Control+.');
    await expect.poll(() => moved.count()).toBe(0);
    await page.keyboard.press('Control+.');
    await expect.poll(() => moved.count()).toBe(1);
    const movedBox = (await moved.boundingBox())!;
    const targetBox = (await target.boundingBox())!;
    expect(movedBox.x).toBeGreaterThan(targetBox.x + targetBox.width);
  });

  it('places a topic freely where it is dropped, and a short press is only a click', async () => {
    const { page } = await session.start();
    const leaf = topic(page, 'Operations');
    const start = await centreOf(leaf);
    const before = (await leaf.boundingBox())!;

    await dragBy(page, start, { x: start.x + 4, y: start.y + 3 });
    expect((await leaf.boundingBox())!.x).toBeCloseTo(before.x, 1);

    await dragBy(page, start, { x: start.x + 120, y: start.y + 90 });
    await expect.poll(async () => (await leaf.boundingBox())!.x - before.x).toBeCloseTo(120, 0);
    expect((await leaf.boundingBox())!.y - before.y).toBeCloseTo(90, 0);
  });

  it('ends without effect when the window loses the focus mid-drag', async () => {
    const { page } = await session.start();
    const leaf = topic(page, 'Operations');
    const start = await centreOf(leaf);
    const before = (await leaf.boundingBox())!;
    await page.mouse.move(start.x, start.y);
    await page.mouse.down();
    await page.mouse.move(start.x + 100, start.y + 40, { steps: 4 });
    await page.evaluate(() => window.dispatchEvent(new Event('blur')));
    await page.mouse.up();
    expect(await page.locator('.qv-node.is-dragging').count()).toBe(0);
    expect((await leaf.boundingBox())!.x).toBeCloseTo(before.x, 1);
  });
});

describe('leave animation', () => {
  it('removes a deleted branch in one step, draws its boxes fading, and brings it all back with one undo', async () => {
    const { page } = await session.start({ reducedMotion: 'no-preference' });
    const topics = () => page.locator('.qv-canvas > .qv-node').count();
    const before = await topics();
    await topic(page, 'Product Planning').click();
    // Seen as the fading copies come: on a busy machine the fade may be over before a later look.
    await page.evaluate(() => {
      const seen = window as unknown as { mostLeaving: number; leaveAnimation: string };
      seen.mostLeaving = 0;
      new MutationObserver(() => {
        const leaving = document.querySelectorAll<HTMLElement>('.qv-leaving .qv-node.is-leaving');
        seen.mostLeaving = Math.max(seen.mostLeaving, leaving.length);
        if (leaving.length > 0) seen.leaveAnimation = getComputedStyle(leaving[0]).animationName;
      }).observe(document.querySelector('.qv-leaving')!, { childList: true, subtree: true });
    });
    await page.keyboard.press('Delete');
    await expect.poll(() => topics()).toBe(before - 8);
    // The branch and its seven descendants are drawn fading where they stood, then the picture goes.
    const seen = await page.evaluate(() => {
      const { mostLeaving, leaveAnimation } = window as unknown as Record<string, unknown>;
      return { mostLeaving, leaveAnimation };
    });
    expect(seen).toMatchObject({ mostLeaving: 8, leaveAnimation: 'qv-node-leave' });
    await expect.poll(() => page.locator('.qv-leaving').evaluate((el) => el.childElementCount)).toBe(0);
    await page.keyboard.press('Control+z');
    await expect.poll(() => topics()).toBe(before);
  });

  it('keeps the main root when it is deleted along with other topics', async () => {
    const { page } = await session.start();
    await topic(page, 'My Mind Map').click();
    await topic(page, 'Operations').click({ modifiers: ['Shift'] });
    await page.keyboard.press('Delete');
    await expect.poll(() => topic(page, 'Operations').count()).toBe(0);
    expect(await topic(page, 'My Mind Map').count()).toBe(1);
  });
});

describe('culling', () => {
  let dir = '';
  beforeAll(async () => {
    dir = await mkdtemp(join(tmpdir(), 'sorvia-culling-'));
  });
  afterAll(async () => {
    await rm(dir, { recursive: true, force: true });
  });

  /** Opens a stress map of `shown` topics (one root and eight equal branches) from disk with Ctrl+O. */
  async function openStress(page: Page, shown: number) {
    const file = join(dir, `stress-${shown}.qvplan`);
    await writeFile(file, serializeDocument(generateStress(shown)));
    const chooser = page.waitForEvent('filechooser');
    await page.keyboard.press('Control+o');
    await (await chooser).setFiles(file);
    await expect.poll(() => boxCount(page), { timeout: 10_000 }).toBeGreaterThan(100);
  }

  const renderedCount = async (page: Page) =>
    Number(/Rendered (\d+)/.exec((await page.locator('.qv-statusbar').textContent()) ?? '')?.[1]);

  async function panFarAway(page: Page) {
    const empty = await emptyCanvasPoint(page);
    await page.mouse.move(empty.x, empty.y);
    for (let i = 0; i < 4; i++) await page.mouse.wheel(0, 20_000);
  }

  it('from 500 shown topics on draws only the boxes near the viewport', async () => {
    const { page } = await session.start();
    await openStress(page, 505);
    const viewport = (await page.locator('.qv-viewport').boundingBox())!;
    await page.mouse.move(viewport.x + viewport.width / 2, viewport.y + viewport.height / 2);
    await page.keyboard.down('Control');
    for (let i = 0; i < 10; i++) await page.mouse.wheel(0, -100);
    await page.keyboard.up('Control');
    await expect.poll(() => renderedCount(page)).toBeLessThan(505);
    expect(await renderedCount(page)).toBeGreaterThan(0);
    expect(await boxCount(page)).toBe(await renderedCount(page));

    await panFarAway(page);
    await expect.poll(() => renderedCount(page)).toBe(0);
    expect(await boxCount(page)).toBe(0);
  });

  it('a pan leaves the connectors that stay drawn untouched, and the canvas moves by its transform alone', async () => {
    const { page } = await session.start();
    await openStress(page, 2001);
    await page.waitForTimeout(400);
    await page.evaluate(() => {
      const w = window as unknown as { __pathWrites: number; __layerChanges: number; __boxChanges: number };
      w.__pathWrites = 0;
      w.__layerChanges = 0;
      w.__boxChanges = 0;
      const layer = document.querySelector('.qv-connectors g')!;
      new MutationObserver((records) => {
        for (const r of records) {
          // A write of the value already there is a rewrite of an unchanged connector.
          if (r.type !== 'attributes') w.__layerChanges += 1;
          else if ((r.target as Element).getAttribute(r.attributeName!) === r.oldValue) w.__pathWrites += 1;
        }
      }).observe(layer, { subtree: true, attributes: true, attributeOldValue: true, childList: true });
      const canvas = document.querySelector('.qv-canvas')!;
      new MutationObserver((records) => {
        for (const r of records) if (r.target !== canvas) w.__boxChanges += 1;
      }).observe(canvas, {
        subtree: true,
        childList: true,
        attributes: true,
        attributeFilter: ['style', 'class'],
      });
    });
    const empty = await emptyCanvasPoint(page);
    await page.mouse.move(empty.x, empty.y);
    const counts = () =>
      page.evaluate(() => {
        const w = window as unknown as { __pathWrites: number; __layerChanges: number; __boxChanges: number };
        return { writes: w.__pathWrites, layer: w.__layerChanges, boxes: w.__boxChanges };
      });
    // Small steps within the drawn band: nothing inside the canvas changes at all.
    for (let i = 0; i < 10; i++) await page.mouse.wheel(8, 5);
    await page.waitForTimeout(300);
    expect(await counts()).toEqual({ writes: 0, layer: 0, boxes: 0 });
    // Far steps bring connectors in and out (and the boxes measured then move some), yet none is rewritten as it was.
    for (let i = 0; i < 6; i++) await page.mouse.wheel(0, 1500);
    await page.waitForTimeout(300);
    const after = await counts();
    expect(after.layer).toBeGreaterThan(0);
    expect(after.writes).toBe(0);
  });

  it('below 500 shown topics draws every box wherever the view is', async () => {
    const { page } = await session.start();
    await openStress(page, 497);
    await panFarAway(page);
    await page.waitForTimeout(200);
    expect(await renderedCount(page)).toBe(497);
    expect(await boxCount(page)).toBe(497);
  });
});

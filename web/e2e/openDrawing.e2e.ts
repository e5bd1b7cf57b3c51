import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { serializeDocument } from '../model/documentJson';
import { generateStress } from '../model/stress';
import type { MapDocument } from '../model';
import { emptyCanvasPoint } from './editorPage';
import { editorSession } from './session';

const session = editorSession();

interface FirstSight {
  left: string;
  top: string;
  animation: string;
}

/**
 * Records every topic box as it is first shown: its place and its animation, read after the frame that
 * drew it (an animation frame, then a task), so what the recorder reads is what that frame painted.
 */
function recordFirstSights(page: Page) {
  return page.evaluate(() => {
    const seen = new Map<string, { left: string; top: string; animation: string }>();
    (window as unknown as { __firstSights: typeof seen }).__firstSights = seen;
    const fresh = new Set<HTMLElement>();
    new MutationObserver((records) => {
      for (const r of records) {
        for (const n of r.addedNodes) if (n instanceof HTMLElement && n.matches('.qv-node')) fresh.add(n);
      }
      requestAnimationFrame(() =>
        setTimeout(() => {
          for (const el of fresh) {
            const id = el.dataset.nodeId ?? '';
            if (!el.isConnected || seen.has(id)) continue;
            seen.set(id, {
              left: el.style.left,
              top: el.style.top,
              animation: getComputedStyle(el).animationName,
            });
          }
          fresh.clear();
        }, 0),
      );
    }).observe(document.querySelector('.qv-canvas')!, { childList: true });
  });
}

const firstSights = (page: Page) =>
  page.evaluate(() => [
    ...(window as unknown as { __firstSights: Map<string, FirstSight> }).__firstSights.entries(),
  ]);

/** The place of every box on the page now, by topic id. */
const placesNow = (page: Page) =>
  page.evaluate(() =>
    Object.fromEntries(
      [...document.querySelectorAll<HTMLElement>('.qv-canvas .qv-node')].map((el) => [
        el.dataset.nodeId ?? '',
        { left: el.style.left, top: el.style.top },
      ]),
    ),
  );

const settle = (page: Page) => page.waitForTimeout(500);

describe('the first drawing of an opened map', () => {
  let dir: string;
  beforeAll(async () => {
    dir = await mkdtemp(join(tmpdir(), 'sorvia-open-drawing-'));
  });
  afterAll(async () => {
    await rm(dir, { recursive: true, force: true });
  });

  async function open(page: Page, doc: MapDocument) {
    const file = join(dir, `${doc.id}.qvplan`);
    await writeFile(file, serializeDocument(doc));
    const chooser = page.waitForEvent('filechooser');
    await page.keyboard.press('Control+o');
    await (await chooser).setFiles(file);
    await page.locator('.qv-tab.is-active', { hasText: doc.title }).waitFor();
  }

  it.each([
    { map: 'a map drawn whole', topics: 300 },
    { map: 'a culled map', topics: 2001 },
  ])(
    'shows $map at its measured layout without a fade per box; an expansion and a pan back fade in',
    async ({ topics }) => {
      const { page } = await session.start({ reducedMotion: 'no-preference' });
      await recordFirstSights(page);
      const doc = generateStress(topics);
      await open(page, doc);
      await settle(page);

      const opened = await firstSights(page);
      expect(opened.length).toBeGreaterThan(100);
      expect(opened.filter(([, s]) => s.animation !== 'none')).toEqual([]);
      // No box has moved since the frame that first showed it.
      const now = await placesNow(page);
      const moved = opened.filter(([id, s]) => now[id] && (now[id].left !== s.left || now[id].top !== s.top));
      expect(moved).toEqual([]);

      // A branch collapsed and expanded again: its topics come back fading in.
      const branch = doc.nodes[doc.rootId].children.find(
        (id) => now[id] && doc.nodes[id].children.length > 0,
      )!;
      await page.locator(`.qv-node[data-node-id="${branch}"]`).click();
      await page.keyboard.press('Control+.');
      await expect
        .poll(() => page.locator(`[data-node-id="${doc.nodes[branch].children[0]}"]`).count())
        .toBe(0);
      const before = new Set(opened.map(([id]) => id));
      await page.evaluate(() =>
        (window as unknown as { __firstSights: Map<string, unknown> }).__firstSights.clear(),
      );
      await page.keyboard.press('Control+.');
      await settle(page);
      const expanded = await firstSights(page);
      expect(expanded.map(([id]) => id)).toContain(doc.nodes[branch].children[0]);
      expect(expanded.filter(([, s]) => s.animation !== 'qv-node-fade-in')).toEqual([]);
      expect(before.has(doc.nodes[branch].children[0])).toBe(true);

      if (topics < 500) return;
      // Boxes culled away and drawn again when the view comes back fade in too.
      await page.keyboard.press('Escape');
      const empty = await emptyCanvasPoint(page);
      await page.mouse.move(empty.x, empty.y);
      for (let i = 0; i < 4; i++) await page.mouse.wheel(0, 20_000);
      await settle(page);
      await page.evaluate(() =>
        (window as unknown as { __firstSights: Map<string, unknown> }).__firstSights.clear(),
      );
      for (let i = 0; i < 4; i++) await page.mouse.wheel(0, -20_000);
      await settle(page);
      const back = await firstSights(page);
      expect(back.length).toBeGreaterThan(100);
      expect(back.filter(([, s]) => s.animation !== 'qv-node-fade-in')).toEqual([]);
    },
  );
});

// The drawn map keeps every topic box clear of the others when a box grows.
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { buildMap } from '../layout/testing/buildMap';
import { serializeDocument } from '../model/documentJson';
import { pastePng, topic } from './editorPage';
import { editorSession } from './session';

const session = editorSession();

let dir = '';
beforeAll(async () => {
  dir = await mkdtemp(join(tmpdir(), 'sorvia-map-layout-'));
});
afterAll(async () => {
  await rm(dir, { recursive: true, force: true });
});

/** X with Flights (child Kid), Hotels and Food (child Ippudo), all on one side. */
async function tripFile(side: 'left' | 'right'): Promise<string> {
  const doc = buildMap([
    { id: 'X', parent: null, text: 'X' },
    ...['Flights', 'Hotels', 'Food'].map((text) => ({ id: text, parent: 'X', text, side })),
    { id: 'Kid', parent: 'Flights', text: 'Kid' },
    { id: 'Ippudo', parent: 'Food', text: 'Ippudo' },
  ]);
  const path = join(dir, `trip-${side}.qvplan`);
  await writeFile(path, serializeDocument(doc));
  return path;
}

interface DrawnBox {
  text: string;
  left: number;
  top: number;
  right: number;
  bottom: number;
}

function drawnBoxes(page: Page): Promise<DrawnBox[]> {
  return page.locator('.qv-canvas .qv-node').evaluateAll((nodes) =>
    nodes.map((node) => {
      const r = node.getBoundingClientRect();
      const text = node.querySelector('.qv-node__text')?.textContent ?? '';
      return { text, left: r.left, top: r.top, right: r.right, bottom: r.bottom };
    }),
  );
}

/** Pairs of boxes sharing more than a rounding error of area. */
function overlaps(boxes: DrawnBox[]): string[] {
  const slack = 0.5;
  const pairs: string[] = [];
  boxes.forEach((a, i) => {
    for (const b of boxes.slice(i + 1)) {
      const apart =
        a.right - slack <= b.left ||
        b.right - slack <= a.left ||
        a.bottom - slack <= b.top ||
        b.bottom - slack <= a.top;
      if (!apart) pairs.push(`${a.text} over ${b.text}`);
    }
  });
  return pairs;
}

describe('an image pasted onto a topic with one child', () => {
  it.each(['right', 'left'] as const)('leaves no two drawn boxes overlapping (%s side)', async (side) => {
    const file = await tripFile(side);
    const { page } = await session.start({ storage: { 'qv_plan:locale:v1': 'en' } });
    await page.getByRole('button', { name: /^Open/ }).click();
    const chooser = page.waitForEvent('filechooser');
    await page.getByText('Open from disk…').click();
    await (await chooser).setFiles(file);
    const flights = topic(page, 'Flights');
    await flights.click();
    const plainHeight = (await flights.boundingBox())!.height;

    await pastePng(page, 240, 140);
    await expect.poll(() => flights.locator('img').count(), { timeout: 15_000 }).toBe(1);
    await expect.poll(async () => (await flights.boundingBox())!.height).toBeGreaterThan(3 * plainHeight);
    // The measured size reaches the layout a frame or two after the box grew.
    let before = '';
    await expect
      .poll(
        async () => {
          const now = JSON.stringify(await drawnBoxes(page));
          const settled = now === before;
          before = now;
          return settled;
        },
        { timeout: 5_000, interval: 200 },
      )
      .toBe(true);
    const boxes = await drawnBoxes(page);
    expect(boxes.map((b) => b.text).sort()).toEqual(['Flights', 'Food', 'Hotels', 'Ippudo', 'Kid', 'X']);
    expect(overlaps(boxes)).toEqual([]);
  });
});

// Reading the editor's state from its page, for the browser tests.
import type { Locator, Page } from 'playwright-core';

export interface ViewState {
  tx: number;
  ty: number;
  scale: number;
}

/**
 * Waits until the map is drawn (the canvas holds its topic boxes) and the root's start-up effects, the key
 * handler among them, have run: they follow the first drawing a frame later, and a key pressed in between
 * on a loaded machine would reach no handler.
 */
export async function waitForMap(page: Page): Promise<void> {
  await page.locator('.qv-canvas .qv-node').first().waitFor();
  await page.evaluate(
    () =>
      new Promise<void>((done) =>
        requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(done, 0))),
      ),
  );
}

/** The view as the canvas transform shows it. */
export async function viewState(page: Page): Promise<ViewState> {
  const transform = await page.locator('.qv-canvas').evaluate((el) => (el as HTMLElement).style.transform);
  const m = /translate3d\((-?[\d.e+-]+)px, (-?[\d.e+-]+)px, 0(?:px)?\) scale\(([\d.e+-]+)\)/.exec(transform);
  if (!m) throw new Error(`unexpected canvas transform: ${transform}`);
  return { tx: Number(m[1]), ty: Number(m[2]), scale: Number(m[3]) };
}

/** The topic box whose text is exactly `text`. */
export function topic(page: Page, text: string): Locator {
  const escaped = text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  return page.locator('.qv-node', {
    has: page.locator('.qv-node__text', { hasText: new RegExp(`^${escaped}$`) }),
  });
}

export async function centreOf(locator: Locator): Promise<{ x: number; y: number }> {
  const box = await locator.boundingBox();
  if (!box) throw new Error('element is not shown');
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

/** A point of the viewport that no topic box covers (the top-left corner, inside the dot grid). */
export async function emptyCanvasPoint(page: Page): Promise<{ x: number; y: number }> {
  const box = await page.locator('.qv-viewport').boundingBox();
  if (!box) throw new Error('no viewport');
  return { x: box.x + 20, y: box.y + box.height - 20 };
}

/** Pastes a PNG of `width` x `height` drawn in the page, as a screenshot on the clipboard arrives. */
export function pastePng(page: Page, width: number, height: number): Promise<void> {
  return page.evaluate(
    async ([w, h]) => {
      const canvas = new OffscreenCanvas(w, h);
      const g = canvas.getContext('2d')!;
      g.fillStyle = '#3a7';
      g.fillRect(0, 0, w, h);
      const blob = await canvas.convertToBlob({ type: 'image/png' });
      const data = new DataTransfer();
      data.items.add(new File([blob], 'shot.png', { type: 'image/png' }));
      document.body.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true }));
    },
    [width, height] as const,
  );
}

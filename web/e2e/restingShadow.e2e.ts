import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { centreOf, topic, viewState } from './editorPage';
import { editorSession } from './session';

const session = editorSession();

const REST_SHADOW =
  'rgba(0, 0, 0, 0.01) 0px 1px 0px 0px, rgba(0, 0, 0, 0.008) 0px 1px 0px 1px, rgba(0, 0, 0, 0.004) 0px 1px 0px 2px';
const NO_SHADOW = 'rgba(0, 0, 0, 0) 0px 0px 0px 0px';

const shadowOf = (page: Page, selector: string) =>
  page
    .locator(selector)
    .first()
    .evaluate((el) => getComputedStyle(el).boxShadow);

/** Ctrl+wheel steps at the viewport's centre (negative: out), until the view shows `scale` and rests. */
async function zoomBy(page: Page, steps: number, scale: number) {
  const centre = await centreOf(page.locator('.qv-viewport'));
  await page.mouse.move(centre.x, centre.y);
  await page.keyboard.down('Control');
  for (let i = 0; i < Math.abs(steps); i++) await page.mouse.wheel(0, steps > 0 ? -100 : 100);
  await page.keyboard.up('Control');
  await expect.poll(async () => (await viewState(page)).scale).toBeCloseTo(scale, 4);
  // The resting look comes back once the view has rested.
  await expect.poll(() => page.locator('.qv-canvas.is-moving').count()).toBe(0);
}

/** The largest difference of a colour channel between the two halves of a PNG, read in the page. */
async function halvesDiffer(page: Page, png: Buffer): Promise<number> {
  return page.evaluate(async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d')!;
    context.drawImage(bitmap, 0, 0);
    const half = bitmap.width / 2;
    const { data } = context.getImageData(0, 0, bitmap.width, bitmap.height);
    let most = 0;
    for (let y = 0; y < bitmap.height; y++)
      for (let x = 0; x < half; x++)
        for (let k = 0; k < 3; k++) {
          const a = data[(y * bitmap.width + x) * 4 + k];
          const b = data[(y * bitmap.width + x + half) * 4 + k];
          most = Math.max(most, Math.abs(a - b));
        }
    return most;
  }, png.toString('base64'));
}

describe('the resting box shadow', () => {
  it('is drawn without a blur, within a level in 255 of the blurred 0 1px 3px #0000000a', async () => {
    const { page } = await session.start();
    await page.evaluate(() => {
      const under = document.createElement('div');
      Object.assign(under.style, { position: 'fixed', zIndex: '9999', inset: '0', background: '#f7f7f8' });
      document.body.append(under);
      for (const [left, shadow] of [
        [20, '0 1px 3px #0000000a'],
        [220, 'var(--qv-node-shadow)'],
      ] as const) {
        const box = document.createElement('div');
        Object.assign(box.style, {
          position: 'fixed',
          zIndex: '10000',
          left: `${left}px`,
          top: '40px',
          width: '140px',
          height: '80px',
          borderRadius: '10px',
          background: '#fff',
          boxShadow: shadow,
        });
        document.body.append(box);
      }
    });
    const shot = await page.screenshot({ clip: { x: 0, y: 0, width: 400, height: 160 } });
    expect(await halvesDiffer(page, shot)).toBeLessThanOrEqual(1);
  });

  it('is drawn at scale 1 and left out once zoomed out below 0.4, the rings of selection and search kept', async () => {
    // Wide enough for the sample map to be fitted at its natural size.
    const { page } = await session.start({ viewport: { width: 2400, height: 1600 } });
    expect((await viewState(page)).scale).toBe(1);
    await topic(page, 'Operations').click();
    await page.keyboard.press('Control+f');
    await page.locator('.qv-search__input').pressSequentially('design');
    await expect
      .poll(() => page.locator('.qv-node.is-search-hit:not(.is-selected, .is-search-current)').count())
      .toBeGreaterThan(0);
    // Each box's shadow at rest at scale 1: its ring (if any) and the resting shadow.
    const cases = [
      { box: '.qv-node:not(.is-root, .is-selected, .is-search-hit, .is-search-current)', ring: '' },
      { box: '.qv-node.is-selected:not(.is-search-hit)', ring: '0px 0px 0px 3px, ' },
      { box: '.qv-node.is-search-hit:not(.is-selected, .is-search-current)', ring: '0px 0px 0px 2px, ' },
    ];
    const shadows = () => Promise.all(cases.map((c) => shadowOf(page, c.box)));
    const atOne = await shadows();
    cases.forEach((c, i) => {
      expect(atOne[i]).toMatch(new RegExp(`${c.ring}${REST_SHADOW.replace(/[().]/g, '\\$&')}$`));
    });
    const zoomedOut = atOne.map((s) => s.replace(REST_SHADOW, NO_SHADOW));

    // 0.92 ** 10 is about 0.43 and 0.92 ** 11 about 0.40, just below the scale where the shadow stops.
    await zoomBy(page, -10, 0.92 ** 10);
    expect(await shadows()).toEqual(atOne);
    await zoomBy(page, -1, 0.92 ** 11);
    expect(await shadows()).toEqual(zoomedOut);
    // The root keeps its own shadow at every scale.
    expect(await shadowOf(page, '.qv-node.is-root')).toBe('rgba(0, 0, 0, 0.08) 0px 2px 12px 0px');
    await zoomBy(page, 1, 0.92 ** 10);
    expect(await shadows()).toEqual(atOne);
  });

  it('is left out while the view moves and back once it rests, the selection ring kept', async () => {
    const { page } = await session.start({ viewport: { width: 2400, height: 1600 } });
    expect((await viewState(page)).scale).toBe(1);
    await topic(page, 'Operations').click();
    const plain = '.qv-node:not(.is-root, .is-selected)';
    // The shadows as they are when the canvas's class changes, whatever the machine's pace.
    await page.evaluate((selector) => {
      const canvas = document.querySelector('.qv-canvas')!;
      const seen: string[][] = [];
      (window as unknown as { seen: string[][] }).seen = seen;
      const shadows = () =>
        [selector, '.qv-node.is-selected'].map((s) => getComputedStyle(document.querySelector(s)!).boxShadow);
      new MutationObserver(() =>
        seen.push([String(canvas.classList.contains('is-moving')), ...shadows()]),
      ).observe(canvas, { attributes: true, attributeFilter: ['class'] });
    }, plain);
    const centre = await centreOf(page.locator('.qv-viewport'));
    await page.mouse.move(centre.x, centre.y);
    for (let i = 0; i < 5; i++) await page.mouse.wheel(30, 20);
    const seen = () => page.evaluate(() => (window as unknown as { seen: string[][] }).seen);
    await expect.poll(async () => (await seen()).some(([moving]) => moving === 'false')).toBe(true);
    const moving = (await seen()).find(([m]) => m === 'true');
    expect(moving?.[1]).toBe(NO_SHADOW);
    expect(moving?.[2]).toMatch(/^rgb.* 0px 0px 0px 3px, rgba\(0, 0, 0, 0\) 0px 0px 0px 0px$/);
    // At rest the shadow fades back in with the box's own transition.
    await expect.poll(() => shadowOf(page, plain)).toBe(REST_SHADOW);
    await expect
      .poll(() => shadowOf(page, '.qv-node.is-selected'))
      .toMatch(new RegExp(`0px 0px 0px 3px, ${REST_SHADOW.replace(/[().]/g, '\\$&')}$`));
  });
});

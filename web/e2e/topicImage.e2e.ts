// A topic's text beside its image: drawn and kept through every state the box goes through.
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Locator, Page } from 'playwright-core';
import { IDLE_COPY_KEEP_MS } from '../canvas/pictures/pictureCopies';
import { setLocale } from '../i18n';
import { serializeDocument } from '../model/documentJson';
import { generateStress } from '../model/stress';
import { centreOf, emptyCanvasPoint, pastePng, topic, viewState } from './editorPage';
import { editorSession } from './session';

const session = editorSession();

// Enough topics that the canvas culls, so the box can leave the page and come back.
const SHOWN = 505;

let dir = '';
beforeAll(async () => {
  dir = await mkdtemp(join(tmpdir(), 'sorvia-topic-image-'));
  setLocale('en');
  await writeFile(join(dir, 'stress.qvplan'), serializeDocument(generateStress(SHOWN)));
});
afterAll(async () => {
  await rm(dir, { recursive: true, force: true });
});

/** A PNG file's bytes, encoded in the page, for the inspector's file chooser. */
async function pngBytes(page: Page): Promise<Buffer> {
  const base64 = await page.evaluate(async () => {
    const canvas = new OffscreenCanvas(120, 120);
    canvas.getContext('2d')!.fillRect(0, 0, 120, 120);
    const bytes = new Uint8Array(await (await canvas.convertToBlob({ type: 'image/png' })).arrayBuffer());
    return btoa(String.fromCharCode(...bytes));
  });
  return Buffer.from(base64, 'base64');
}

interface Target {
  page: Page;
  box: Locator;
  /** The topic's text before the test. */
  text: string;
  /** The stored text of the topic, as the inspector shows it. */
  stored(): Promise<string>;
  drawn(): Promise<string>;
}

/** Selects the topic, centres it and opens the inspector beside it; `fromDisk` opens that file first. */
async function openTarget(text: string, fromDisk?: string): Promise<Target> {
  const { page } = await session.start({ storage: { 'qv_plan:locale:v1': 'en' } });
  if (fromDisk) {
    await page.getByRole('button', { name: /^Open/ }).click();
    const chooser = page.waitForEvent('filechooser');
    await page.getByText('Open from disk…').click();
    await (await chooser).setFiles(fromDisk);
  }
  await topic(page, text).click();
  const id = await page.locator('.qv-node.is-selected').getAttribute('data-node-id');
  await page.getByRole('button', { name: 'Node properties' }).click();
  await page.keyboard.press('Control+e');
  const box = page.locator(`.qv-node[data-node-id="${id}"]`);
  const field = page.locator('.qv-inspector__textarea').first();
  return {
    page,
    box,
    text,
    stored: () => field.inputValue(),
    drawn: () => box.locator('.qv-node__text').innerText(),
  };
}

async function expectTextKept(target: Target, state: string, images: number) {
  await expect
    .poll(() => target.box.locator('img').count(), { message: state, timeout: 15_000 })
    .toBe(images);
  // Measuring and redrawing settle within a few frames.
  await target.page.waitForTimeout(100);
  const stored = await target.stored();
  expect(stored, state).toBe(target.text);
  expect(await target.drawn(), state).toBe(stored);
  expect(await target.box.locator('.qv-node__text').isVisible(), state).toBe(true);
}

async function runCommand(page: Page, title: string) {
  await page.keyboard.press('Control+k');
  await page.locator('.qv-palette__input').fill(title);
  await page.keyboard.press('Enter');
  await expect.poll(() => page.locator('.qv-palette').count()).toBe(0);
}

/** Undo, or redo, with the window's keys. */
async function undo(target: Target, redo = false) {
  await target.page.keyboard.press(redo ? 'Control+y' : 'Control+z');
}

describe("a topic's text beside its image", () => {
  it('is drawn and stored in every state of the box', async () => {
    const target = await openTarget('Branch 1', join(dir, 'stress.qvplan'));
    const { page, box } = target;
    const steps: Array<{ state: string; images: number; act: () => Promise<unknown> }> = [
      { state: 'image pasted', images: 1, act: () => pastePng(page, 160, 90) },
      { state: 'paste undone', images: 0, act: () => undo(target) },
      { state: 'paste redone', images: 1, act: () => undo(target, true) },
      {
        state: 'image resized',
        images: 1,
        act: async () => {
          const width = () => box.evaluate((el) => (el as HTMLElement).style.width);
          const before = await width();
          const handle = (await box.locator('.qv-node__image-resize').boundingBox())!;
          const from = { x: handle.x + handle.width / 2, y: handle.y + handle.height / 2 };
          await page.mouse.move(from.x, from.y);
          await page.mouse.down();
          await page.mouse.move(from.x + 30, from.y, { steps: 4 });
          await page.mouse.up();
          await expect.poll(width).not.toBe(before);
        },
      },
      { state: 'resize undone', images: 1, act: () => undo(target) },
      { state: 'resize redone', images: 1, act: () => undo(target, true) },
      {
        state: 'image removed',
        images: 0,
        act: () => page.getByRole('button', { name: 'Remove Image' }).click(),
      },
      { state: 'removal undone', images: 1, act: () => undo(target) },
      { state: 'removal redone', images: 0, act: () => undo(target, true) },
      {
        state: "image chosen with the inspector's button",
        images: 1,
        act: async () => {
          const chooser = page.waitForEvent('filechooser');
          await page.getByRole('button', { name: 'Add Image…' }).click();
          await (
            await chooser
          ).setFiles({ name: 'pick.png', mimeType: 'image/png', buffer: await pngBytes(page) });
        },
      },
      {
        state: 'culled and drawn again',
        images: 1,
        act: async () => {
          const empty = await emptyCanvasPoint(page);
          await page.mouse.move(empty.x, empty.y);
          for (let i = 0; i < 4; i++) await page.mouse.wheel(0, 20_000);
          await expect.poll(() => box.count()).toBe(0);
          await page.keyboard.press('Control+e');
        },
      },
      { state: 'language switched', images: 1, act: () => runCommand(page, 'Switch Language') },
      {
        // The palette now answers in the other language.
        state: 'theme switched',
        images: 1,
        act: async () => {
          await runCommand(page, '切换主题');
          await expect.poll(() => page.evaluate(() => document.documentElement.dataset.theme)).toBe('dark');
        },
      },
    ];
    for (const step of steps) {
      await step.act();
      await expectTextKept(target, step.state, step.images);
    }
  });

  it.each(['Escape', 'Enter'])(
    'keeps the text through F2 and %s, beside the image and after its undo',
    async (key) => {
      const target = await openTarget('User Research');
      const { page, box } = target;
      const field = box.locator('.qv-node__text');
      const steps = [
        { state: 'F2 beside the pasted image', images: 1, act: () => pastePng(page, 160, 90) },
        { state: 'F2 after the paste was undone', images: 0, act: () => undo(target) },
      ];
      for (const step of steps) {
        await step.act();
        await expect.poll(() => box.locator('img').count(), { timeout: 15_000 }).toBe(step.images);
        await page.keyboard.press('F2');
        await expect
          .poll(() => field.evaluate((el) => el === document.activeElement), { message: step.state })
          .toBe(true);
        expect(await field.innerText(), step.state).toBe(target.text);
        await page.keyboard.press(key);
        await expect.poll(() => page.locator('.qv-node.is-editing').count()).toBe(0);
        await expectTextKept(target, step.state, step.images);
      }
    },
  );
});

describe("a topic's photo", () => {
  /** A noisy 1600 x 1200 PNG made in the page, as base64: large like a camera's, for no file in the tree. */
  const photoBase64 = (page: Page) =>
    page.evaluate(async () => {
      const canvas = new OffscreenCanvas(1600, 1200);
      const g = canvas.getContext('2d')!;
      const pixels = g.createImageData(1600, 1200);
      let seed = 7;
      for (let i = 0; i < pixels.data.length; i++) {
        seed = (seed * 1103515245 + 12345) >>> 0;
        pixels.data[i] = i % 4 === 3 ? 255 : seed >>> 24;
      }
      g.putImageData(pixels, 0, 0);
      const bytes = new Uint8Array(await (await canvas.convertToBlob({ type: 'image/png' })).arrayBuffer());
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000)
        text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      return btoa(text);
    });

  /** What the box's picture is drawn from, against the device pixels it covers. */
  const drawn = (box: Locator) =>
    box.locator('img').evaluate((img: HTMLImageElement) => ({
      src: img.currentSrc,
      complete: img.complete,
      pixels: img.naturalWidth,
      covered: img.getBoundingClientRect().width * devicePixelRatio,
    }));

  /** Ctrl+wheel steps over the box, which keeps it in view, until the scale is near `scale`. */
  async function zoomTo(page: Page, box: Locator, scale: number) {
    const centre = await centreOf(box);
    await page.mouse.move(centre.x, centre.y);
    await page.keyboard.down('Control');
    for (let i = 0; i < 60; i++) {
      const now = (await viewState(page)).scale;
      if (Math.abs(Math.log(now / scale)) < Math.log(1 / 0.92) / 2) break;
      await page.mouse.wheel(0, now > scale ? 100 : -100);
      await expect.poll(async () => (await viewState(page)).scale).not.toBe(now);
    }
    await page.keyboard.up('Control');
    return (await viewState(page)).scale;
  }

  it('is drawn from a copy from the start and after a tab switch, of at least the pixels it covers at 0.2 and at 2, and saved as it was opened', async () => {
    const { page } = await session.start({ storage: { 'qv_plan:locale:v1': 'en' } });
    const src = `data:image/png;base64,${await photoBase64(page)}`;
    const doc = generateStress(3);
    const photoId = doc.nodes[doc.rootId].children[0];
    doc.nodes[photoId].image = { src, naturalWidth: 1600, naturalHeight: 1200 };
    const file = join(dir, 'photo.qvplan');
    await writeFile(file, serializeDocument(doc));
    // Every source a picture in the page is given from now on.
    await page.evaluate(() => {
      const given: string[] = [];
      (window as unknown as { given: string[] }).given = given;
      const note = (node: Node) => {
        if (!(node instanceof Element)) return;
        const images = node instanceof HTMLImageElement ? [node] : [...node.querySelectorAll('img')];
        for (const img of images) given.push(img.getAttribute('src') ?? '');
      };
      new MutationObserver((records) => {
        for (const r of records) (r.type === 'attributes' ? [r.target] : [...r.addedNodes]).forEach(note);
      }).observe(document.body, {
        subtree: true,
        childList: true,
        attributes: true,
        attributeFilter: ['src'],
      });
    });
    await page.getByRole('button', { name: /^Open/ }).click();
    const chooser = page.waitForEvent('filechooser');
    await page.getByText('Open from disk…').click();
    await (await chooser).setFiles(file);
    const box = page.locator(`.qv-node[data-node-id="${photoId}"]`);
    await box.locator('img').waitFor();
    // The opened map is drawn from its copy at once: the original is never given to the box to decode.
    const given = await page.evaluate(() => (window as unknown as { given: string[] }).given);
    expect(given.length).toBeGreaterThan(0);
    expect(given.filter((s) => s === src)).toHaveLength(0);

    for (const scale of [0.2, 2]) {
      const reached = await zoomTo(page, box, scale);
      await expect
        .poll(
          async () => {
            const d = await drawn(box);
            return d.complete && d.src !== src && d.pixels >= d.covered && d.pixels < 2 * d.covered;
          },
          { message: `at scale ${reached}`, timeout: 15_000 },
        )
        .toBe(true);
    }

    const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Control+s')]);
    const saved = JSON.parse(await readFile((await download.path())!, 'utf8')) as {
      nodes: Record<string, { image?: { src: string } }>;
    };
    expect(saved.nodes[photoId].image?.src === src).toBe(true);

    // Back to the map from another tab once its copies are gone: drawn from a new copy, never the original.
    await page.keyboard.press('Control+n');
    await expect.poll(() => box.count()).toBe(0);
    await page.waitForTimeout(IDLE_COPY_KEEP_MS + 500);
    await page.evaluate(() => ((window as unknown as { given: string[] }).given.length = 0));
    await page.locator('.qv-tab', { hasText: doc.title }).click();
    await expect.poll(() => box.locator('img').getAttribute('src')).toMatch(/^data:image\/png;base64,/);
    const givenAgain = await page.evaluate(() => (window as unknown as { given: string[] }).given);
    expect(givenAgain.filter((s) => s === src)).toHaveLength(0);
  });
});

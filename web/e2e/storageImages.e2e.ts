// Images pasted onto a topic: real encodings made in the page, bounded and always re-encoded.
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { editorSession } from './session';

const session = editorSession();

interface PastedFile {
  name: string;
  type: string;
  /** Drawn into a canvas and encoded as `type`; without it the bytes are `bytes`, else `text`. */
  size?: { width: number; height: number };
  bytes?: number[];
  text?: string;
}

const GIF_BLUE = [30, 80, 220];

/**
 * A GIF89a of `side` x `side` whose ground (palette entry 0, black) is transparent, with a blue square in
 * its middle half. The canvas cannot encode GIF, so the bytes are written here: a clear code after every
 * two pixels keeps the LZW codes at three bits, so no code table is needed.
 */
function transparentGif(side: number): number[] {
  const le16 = (n: number) => [n & 0xff, n >> 8];
  const pixels: number[] = [];
  for (let y = 0; y < side; y++)
    for (let x = 0; x < side; x++) {
      const inside = (v: number) => v >= side / 4 && v < (3 * side) / 4;
      pixels.push(inside(x) && inside(y) ? 1 : 0);
    }
  const CLEAR = 4;
  const END = 5;
  const codes: number[] = [];
  pixels.forEach((p, i) => {
    if (i % 2 === 0) codes.push(CLEAR);
    codes.push(p);
  });
  codes.push(END);
  const data: number[] = [];
  let acc = 0;
  let bits = 0;
  for (const code of codes) {
    acc |= code << bits;
    bits += 3;
    while (bits >= 8) {
      data.push(acc & 0xff);
      acc >>= 8;
      bits -= 8;
    }
  }
  if (bits > 0) data.push(acc & 0xff);
  const blocks: number[] = [];
  for (let at = 0; at < data.length; at += 255) {
    const chunk = data.slice(at, at + 255);
    blocks.push(chunk.length, ...chunk);
  }
  return [
    ...[...'GIF89a'].map((c) => c.charCodeAt(0)),
    ...le16(side),
    ...le16(side),
    0x91, // a global table of four colours
    0,
    0,
    ...[0, 0, 0, ...GIF_BLUE, 0, 0, 0, 0, 0, 0],
    ...[0x21, 0xf9, 4, 0x01, 0, 0, 0, 0], // palette entry 0 is transparent
    ...[0x2c, 0, 0, 0, 0, ...le16(side), ...le16(side), 0],
    2, // LZW minimum code size
    ...blocks,
    0,
    0x3b,
  ];
}

/** Pastes a text item and then the file, as a clipboard holding both does. */
function paste(page: Page, file: PastedFile): Promise<void> {
  return page.evaluate(async ({ name, type, size, bytes, text }) => {
    let blob: Blob;
    if (bytes) {
      blob = new Blob([new Uint8Array(bytes)], { type });
    } else if (size) {
      const canvas = new OffscreenCanvas(size.width, size.height);
      const g = canvas.getContext('2d')!;
      g.fillStyle = 'rgba(255, 0, 0, 0.5)';
      g.fillRect(0, 0, size.width / 2, size.height);
      g.fillStyle = '#0000ff';
      g.fillRect(size.width / 2, 0, size.width / 2, size.height);
      blob = await canvas.convertToBlob({ type, quality: 0.95 });
      if (blob.type !== type) throw new Error(`the page cannot encode ${type}`);
    } else {
      blob = new Blob([text ?? ''], { type });
    }
    const data = new DataTransfer();
    data.items.add('a caption', 'text/plain');
    data.items.add(new File([blob], name, { type }));
    document.body.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true }));
  }, file);
}

/**
 * The root topic's stored image as the page decodes it, with the alpha near its corner and its middle
 * colour: the inspector's preview shows the stored picture, where the box draws a copy sized for the screen.
 */
async function shownImage(page: Page) {
  if ((await page.locator('.qv-inspector').count()) === 0)
    await page.getByRole('button', { name: /^(Node properties|节点属性)/ }).click();
  return page.locator('.qv-image-section__preview').evaluateAll(async (images) => {
    if (images.length !== 1) return { count: images.length };
    const img = images[0] as HTMLImageElement;
    await img.decode();
    const canvas = new OffscreenCanvas(img.naturalWidth, img.naturalHeight);
    const g = canvas.getContext('2d')!;
    g.drawImage(img, 0, 0);
    const alpha = g.getImageData(1, 1, 1, 1).data[3];
    const middle = [...g.getImageData(img.naturalWidth / 2, img.naturalHeight / 2, 1, 1).data];
    return {
      count: 1,
      middle,
      type: /^data:(image\/[a-z]+);base64,/.exec(img.src)?.[1],
      width: img.naturalWidth,
      height: img.naturalHeight,
      alpha,
    };
  });
}

describe('pasting an image onto the selected topic', () => {
  it.each([
    // PNG and WebP stay PNG with their transparency; JPEG stays JPEG; the long side is bounded to 1920.
    {
      name: 'small.png',
      type: 'image/png',
      size: [300, 200],
      stored: 'image/png',
      shown: [300, 200],
      alpha: 128,
    },
    {
      name: 'photo.jpg',
      type: 'image/jpeg',
      size: [640, 480],
      stored: 'image/jpeg',
      shown: [640, 480],
      alpha: 255,
    },
    {
      name: 'icon.webp',
      type: 'image/webp',
      size: [120, 90],
      stored: 'image/png',
      shown: [120, 90],
      alpha: 128,
    },
    {
      name: 'wide.jpg',
      type: 'image/jpeg',
      size: [8000, 2000],
      stored: 'image/jpeg',
      shown: [1920, 480],
      alpha: 255,
    },
    {
      name: 'tall.png',
      type: 'image/png',
      size: [1000, 6000],
      stored: 'image/png',
      shown: [320, 1920],
      alpha: 128,
    },
    {
      name: 'edge.png',
      type: 'image/png',
      size: [1920, 1920],
      stored: 'image/png',
      shown: [1920, 1920],
      alpha: 128,
    },
  ])('$name becomes a $stored of $shown', async ({ name, type, size, stored, shown, alpha }) => {
    const { page } = await session.start();
    await paste(page, { name, type, size: { width: size[0], height: size[1] } });
    await expect.poll(() => page.locator('.qv-node img').count(), { timeout: 15_000 }).toBe(1);
    const image = await shownImage(page);
    expect(image).toMatchObject({ count: 1, type: stored, width: shown[0], height: shown[1] });
    // Half-transparent red survives PNG; JPEG has no alpha channel.
    expect(Math.abs((image.alpha ?? 0) - alpha)).toBeLessThanOrEqual(2);
  });

  it('keeps the transparent ground of a GIF and the colour of what is drawn on it', async () => {
    const { page } = await session.start();
    await paste(page, { name: 'logo.gif', type: 'image/gif', bytes: transparentGif(64) });
    await expect.poll(() => page.locator('.qv-node img').count(), { timeout: 15_000 }).toBe(1);
    const image = await shownImage(page);
    expect(image).toMatchObject({ count: 1, type: 'image/png', width: 64, height: 64, alpha: 0 });
    expect(image.middle).toEqual([...GIF_BLUE, 255]);
  });

  it('ignores a file that is not an image and one that does not decode, changing nothing', async () => {
    const { page } = await session.start();
    const before = await page.locator('.qv-canvas').innerHTML();
    await paste(page, { name: 'notes.txt', type: 'text/plain', text: 'just text' });
    await paste(page, { name: 'broken.png', type: 'image/png', text: 'not really a PNG' });
    // A real image pasted afterwards lands, so the two before had their turn.
    await paste(page, { name: 'after.png', type: 'image/png', size: { width: 40, height: 40 } });
    await expect.poll(() => page.locator('.qv-node img').count(), { timeout: 15_000 }).toBe(1);
    expect((await shownImage(page)).width).toBe(40);
    expect(before).not.toContain('<img');
    expect(await page.locator('.qv-tab.is-dirty').count()).toBe(1);
  });
});

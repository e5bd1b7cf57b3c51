// PNG and PDF come from the browser's own drawing: these run in Debian's Chromium.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { BrowserIo } from './testing/browserEntry';
import { launchChromium, openIoPage } from './testing/browserHarness';
import { pngSize } from './testing/externalTools';

declare const sorviaIo: BrowserIo;

let browser: Browser;
let page: Page;
const scratch = mkdtempSync(join(tmpdir(), 'sorvia-raster-'));

beforeAll(async () => {
  browser = await launchChromium();
  page = await openIoPage(browser);
}, 60_000);
afterAll(async () => {
  await browser?.close();
  rmSync(scratch, { recursive: true, force: true });
});

interface PngResult {
  bytes: number[];
  corner: number[];
  objectUrlsLeft: number;
}

/** The sample map with its bbox set so that the picture is 581 x 380, rasterised at scale 2. */
function pngOfSample(background: string): Promise<PngResult> {
  return page.evaluate(async (background) => {
    let live = 0;
    const create = URL.createObjectURL.bind(URL);
    const revoke = URL.revokeObjectURL.bind(URL);
    URL.createObjectURL = (blob) => (live++, create(blob));
    URL.revokeObjectURL = (url) => (live--, revoke(url));
    try {
      const doc = sorviaIo.generateSample();
      const layout = {
        ...sorviaIo.computeLayout(doc),
        bbox: { minX: -100.5, minY: -40, maxX: 400, maxY: 260 },
      };
      const blob = await sorviaIo.rasterizeSvgToPng(sorviaIo.exportSvg(doc, layout, { background }), 2);
      const bitmap = await createImageBitmap(blob);
      const canvas = new OffscreenCanvas(4, 4);
      const context = canvas.getContext('2d')!;
      context.drawImage(bitmap, 0, 0);
      return {
        bytes: Array.from(new Uint8Array(await blob.arrayBuffer())),
        corner: Array.from(context.getImageData(1, 1, 1, 1).data),
        objectUrlsLeft: live,
      };
    } finally {
      URL.createObjectURL = create;
      URL.revokeObjectURL = revoke;
    }
  }, background);
}

describe('rasterizeSvgToPng in Chromium', { timeout: 30_000 }, () => {
  it.each([
    ['light', '#FAFAF7', [0xfa, 0xfa, 0xf7, 255]],
    ['dark', '#18181B', [0x18, 0x18, 0x1b, 255]],
  ])('draws the %s picture at twice its size on its own background', async (_theme, background, corner) => {
    const png = await pngOfSample(background);
    expect(pngSize(new Uint8Array(png.bytes))).toEqual({ width: 1162, height: 760 });
    expect(png.corner).toEqual(corner);
    expect(png.objectUrlsLeft).toBe(0);
  });

  it.each([
    [
      'en',
      'an SVG that does not load',
      '<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><nope',
      'SVG load failed',
    ],
    [
      'en',
      'a picture too large even at the legible scale',
      '<svg xmlns="http://www.w3.org/2000/svg" width="100000" height="100000"><rect width="1" height="1"/></svg>',
      'The map is too large for a picture: 50000 × 50000 pixels even at the smallest legible size',
    ],
    [
      'zh',
      'a picture too large even at the legible scale',
      '<svg xmlns="http://www.w3.org/2000/svg" width="100000" height="100000"><rect width="1" height="1"/></svg>',
      '导图过大：即使按最小可读尺寸也有 50000 × 50000 像素，无法生成图片',
    ],
  ])('fails in %s with its message for %s', async (locale, _name, svg, message) => {
    const outcome = await page.evaluate(
      async ([locale, svg]) => {
        sorviaIo.setLocale(locale as 'en' | 'zh');
        try {
          await sorviaIo.rasterizeSvgToPng(svg, 2);
          return 'resolved';
        } catch (reason) {
          return (reason as Error).message;
        } finally {
          sorviaIo.setLocale('en');
        }
      },
      [locale, svg],
    );
    expect(outcome).toBe(message);
  });
});

/** Red above, blue below: 200 x 70,000, too tall for one canvas even at half size. */
const TALL_SVG =
  '<svg xmlns="http://www.w3.org/2000/svg" width="200" height="70000">' +
  '<rect width="200" height="35000" fill="#FF0000"/><rect y="35000" width="200" height="35000" fill="#0000FF"/></svg>';

describe('a picture too large for one canvas in Chromium', { timeout: 60_000 }, () => {
  it('is drawn at the legible scale, tile by tile, into one PNG the browser decodes', async () => {
    const decoded = await page.evaluate(async (svg) => {
      const blob = await sorviaIo.rasterizeSvgToPng(svg, 2);
      const bitmap = await createImageBitmap(blob);
      const canvas = new OffscreenCanvas(bitmap.width, 1);
      const context = canvas.getContext('2d')!;
      const rowAt = (y: number) => {
        context.drawImage(bitmap, 0, -y);
        return Array.from(context.getImageData(50, 0, 1, 1).data);
      };
      return {
        size: [bitmap.width, bitmap.height],
        top: rowAt(0),
        middle: rowAt(17_499),
        bottom: rowAt(34_999),
      };
    }, TALL_SVG);
    expect(decoded).toEqual({
      size: [100, 35_000],
      top: [255, 0, 0, 255],
      middle: [255, 0, 0, 255],
      bottom: [0, 0, 255, 255],
    });
  });

  it('gives the PDF the same raster, as deflated rows', async () => {
    const raster = await page.evaluate(async (svg) => {
      const { rows, ...size } = await sorviaIo.rasterizeSvgToDeflatedRgb(svg, 2, '#FFFFFF');
      return { ...size, pieces: rows.length };
    }, TALL_SVG);
    expect(raster).toMatchObject({ width: 200, height: 70_000, pixelWidth: 100, pixelHeight: 35_000 });
  });
});

function pdfTools(bytes: number[]): { info: string; images: string } {
  const file = join(scratch, `${Math.random().toString(36).slice(2)}.pdf`);
  writeFileSync(file, new Uint8Array(bytes));
  execFileSync('qpdf', ['--check', file]);
  return {
    info: execFileSync('pdfinfo', [file], { encoding: 'utf8' }),
    images: execFileSync('pdfimages', ['-list', file], { encoding: 'utf8' }),
  };
}

describe('exportPdf in Chromium', { timeout: 30_000 }, () => {
  it('puts the whole map, floating topics included, on one white page of 0.75 W by 0.75 H points', async () => {
    const result = await page.evaluate(async () => {
      const doc = sorviaIo.generateSample();
      const layout = {
        ...sorviaIo.computeLayout(doc),
        bbox: { minX: -100.5, minY: -40, maxX: 400, maxY: 260 },
      };
      const blob = await sorviaIo.exportPdf(doc, layout, { background: '#FFFFFF', pageMode: 'fit' });
      return { type: blob.type, bytes: Array.from(new Uint8Array(await blob.arrayBuffer())) };
    });
    expect(result.type).toBe('application/pdf');
    const { info, images } = pdfTools(result.bytes);
    expect(info).toMatch(/Pages:\s+1\n/);
    expect(info).toMatch(/Page size:\s+435\.75 x 285 pts/);
    expect(images).toMatch(/^\s*1\s+0\s+image\s+1162\s+760\s/m);
  });

  it.each([
    [
      'a picture without whole-number sizes',
      '<svg xmlns="http://www.w3.org/2000/svg" width="10.5" height="4"/>',
      'SVG missing width/height, cannot rasterize',
    ],
    [
      'a picture of width 0',
      '<svg xmlns="http://www.w3.org/2000/svg" width="0" height="4"/>',
      'SVG missing width/height, cannot rasterize',
    ],
    [
      'an SVG that does not load',
      '<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><nope',
      'SVG load failed',
    ],
  ])('rasterizeSvgToDataUrl fails for %s', async (_name, svg, message) => {
    const outcome = await page.evaluate(async (svg) => {
      try {
        await sorviaIo.rasterizeSvgToDataUrl(svg, 2, '#FFFFFF');
        return 'resolved';
      } catch (reason) {
        return (reason as Error).message;
      }
    }, svg);
    expect(outcome).toBe(message);
  });

  it('fills the raster with the background before drawing and rounds its size', async () => {
    const raster = await page.evaluate(async () => {
      const svg = '<svg xmlns="http://www.w3.org/2000/svg" width="3" height="5"></svg>';
      const { dataUrl, width, height } = await sorviaIo.rasterizeSvgToDataUrl(svg, 1.5, '#FF0000');
      const bitmap = await createImageBitmap(await (await fetch(dataUrl)).blob());
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d')!;
      context.drawImage(bitmap, 0, 0);
      return {
        width,
        height,
        pixels: [bitmap.width, bitmap.height],
        corner: Array.from(context.getImageData(0, 0, 1, 1).data),
      };
    });
    expect(raster).toEqual({ width: 3, height: 5, pixels: [5, 8], corner: [255, 0, 0, 255] });
  });
});

import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, describe, expect, it } from 'vitest';
import { computeLayout } from '../layout';
import { docFrom } from '../model/testing/fixtures';
import { DeflatedRows } from './deflatedRows';
import { pdfPageFor, pdfWithRaster } from './pdfExport';
import { exportSvg } from './svgExport';
import { svgPixelSize, type DeflatedRaster } from './svgRaster';
import { pdfPageSize } from './testing/externalTools';

const scratch = mkdtempSync(join(tmpdir(), 'sorvia-pdf-'));
afterAll(() => rmSync(scratch, { recursive: true, force: true }));

describe('pdfPageFor', () => {
  it.each([
    [581, 380, 153.723, 100.542, 'landscape'],
    [300, 600, 79.375, 158.75, 'portrait'],
    [200, 200, 52.917, 52.917, 'landscape'],
    [80, 80, 21.167, 21.167, 'landscape'],
    [1, 2, 1, 1, 'landscape'],
  ])('%i x %i px gives %f x %f mm, %s', (w, h, pw, ph, orientation) => {
    const page = pdfPageFor(w, h);
    expect(page.width).toBeCloseTo(pw, 3);
    expect(page.height).toBeCloseTo(ph, 3);
    expect(page.orientation).toBe(orientation);
  });
});

/** The page as the PDF tools see it: qpdf's structure check and pdfinfo's page count and size in points. */
function checkWithPdfTools(pdf: ArrayBuffer): { pages: number; width: number; height: number } {
  const file = join(scratch, `${Math.random().toString(36).slice(2)}.pdf`);
  writeFileSync(file, new Uint8Array(pdf));
  execFileSync('qpdf', ['--check', file], { encoding: 'utf8' });
  const info = execFileSync('pdfinfo', [file], { encoding: 'utf8' });
  const size = /Page size:\s+([\d.]+) x ([\d.]+) pts/.exec(info);
  const pages = /Pages:\s+(\d+)/.exec(info);
  if (!size || !pages) throw new Error(`pdfinfo said: ${info}`);
  return { pages: Number(pages[1]), width: Number(size[1]), height: Number(size[2]) };
}

function imageSizesIn(pdf: ArrayBuffer): string {
  const file = join(scratch, `${Math.random().toString(36).slice(2)}.pdf`);
  writeFileSync(file, new Uint8Array(pdf));
  return execFileSync('pdfimages', ['-list', file], { encoding: 'utf8' });
}

/** A raster of four quadrants, red and green above, blue and black below, deflated as the page deflates it. */
async function quadrantRaster(width: number, height: number, ratio: number): Promise<DeflatedRaster> {
  const pixelWidth = Math.round(width * ratio);
  const pixelHeight = Math.round(height * ratio);
  const rgba = new Uint8Array(pixelWidth * pixelHeight * 4);
  for (let y = 0; y < pixelHeight; y += 1) {
    for (let x = 0; x < pixelWidth; x += 1) {
      const colour = QUADRANTS[(y < pixelHeight / 2 ? 0 : 2) + (x < pixelWidth / 2 ? 0 : 1)];
      rgba.set([...colour, 255], (y * pixelWidth + x) * 4);
    }
  }
  const rows = new DeflatedRows(pixelWidth, 3);
  await rows.push(rgba, pixelHeight);
  return { width, height, pixelWidth, pixelHeight, rows: await rows.finish() };
}

const QUADRANTS = [
  [255, 0, 0],
  [0, 255, 0],
  [0, 0, 255],
  [0, 0, 0],
];

/** The page as poppler draws it: the colour a quarter of the way in from each corner. */
function quadrantsDrawn(pdf: ArrayBuffer, dpi: number): number[][] {
  const file = join(scratch, `${Math.random().toString(36).slice(2)}.pdf`);
  writeFileSync(file, new Uint8Array(pdf));
  const ppm = execFileSync('pdftoppm', ['-r', String(dpi), '-singlefile', file], { maxBuffer: 1 << 28 });
  const header = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(ppm.toString('latin1', 0, 40))!;
  const [width, height] = [Number(header[1]), Number(header[2])];
  const body = ppm.subarray(header[0].length);
  return [
    [width / 4, height / 4],
    [(3 * width) / 4, height / 4],
    [width / 4, (3 * height) / 4],
    [(3 * width) / 4, (3 * height) / 4],
  ].map(([x, y]) => {
    const at = (Math.floor(y) * width + Math.floor(x)) * 3;
    return [body[at], body[at + 1], body[at + 2]];
  });
}

describe('pdfWithRaster', () => {
  it.each([
    [
      'a 581 x 380 map',
      { minX: -100.5, minY: -40, maxX: 400, maxY: 260 },
      { pages: 1, width: 435.75, height: 285 },
      [1162, 760],
    ],
    [
      'a portrait map',
      { minX: 0, minY: 0, maxX: 220, maxY: 520 },
      { pages: 1, width: 225, height: 450 },
      [600, 1200],
    ],
    [
      'a map of only its central topic',
      { minX: 0, minY: -18, maxX: 76, maxY: 18 },
      { pages: 1, width: 117, height: 87 },
      [312, 232],
    ],
  ])(
    '%s gives one page of 0.75 W by 0.75 H points carrying the whole raster',
    async (_name, bbox, page, [imageWidth, imageHeight]) => {
      const doc = docFrom({ R: [] });
      const layout = { ...computeLayout(doc), bbox };
      const { width, height } = svgPixelSize(exportSvg(doc, layout, { background: '#FFFFFF' }));
      const pdf = pdfWithRaster(await quadrantRaster(width!, height!, 2)).output('arraybuffer');
      expect(checkWithPdfTools(pdf)).toEqual(page);
      expect(imageSizesIn(pdf)).toMatch(
        new RegExp(`^\\s*1\\s+0\\s+image\\s+${imageWidth}\\s+${imageHeight}\\s+rgb\\s`, 'm'),
      );
      // At 192 dpi a raster pixel is a pixel of the rendering.
      expect(quadrantsDrawn(pdf, 192)).toEqual(QUADRANTS);
    },
    30_000,
  );

  it('a page taller than the 14,400 units a PDF number may hold counts in larger units, its picture whole', async () => {
    // 20,000 px is 15,000 pt: two points to the unit.
    const pdf = pdfWithRaster(await quadrantRaster(120, 20_000, 0.25)).output('arraybuffer');
    const file = join(scratch, 'tall.pdf');
    writeFileSync(file, new Uint8Array(pdf));
    const size = pdfPageSize(file);
    expect([size.userUnit, Math.round(size.width * 1000) / 1000, Math.round(size.height)]).toEqual([
      2, 90, 15_000,
    ]);
    expect(checkWithPdfTools(pdf).pages).toBe(1);
    // Drawn smaller than its raster: the colours, not their last bit.
    const drawn = quadrantsDrawn(pdf, 8).map((colour) => colour.map((c) => (c > 127 ? 255 : 0)));
    expect(drawn).toEqual(QUADRANTS);
  }, 30_000);
});

import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, describe, expect, it } from 'vitest';
import { computeLayout } from '../layout';
import { docFrom } from '../model/testing/fixtures';
import { pdfPageFor, pdfWithPicture } from './pdfExport';
import { exportSvg } from './svgExport';
import { pngSize, rsvgRender } from './testing/externalTools';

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

describe('pdfWithPicture', () => {
  // The raster comes from librsvg here; in the page it comes from the browser's canvas.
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
    (_name, bbox, page, [imageWidth, imageHeight]) => {
      const doc = docFrom({ R: [] });
      const layout = { ...computeLayout(doc), bbox };
      const svg = exportSvg(doc, layout, { background: '#FFFFFF' });
      const png = rsvgRender(svg, 2);
      const { width, height } = pngSize(png);
      const pdf = pdfWithPicture(
        `data:image/png;base64,${png.toString('base64')}`,
        width / 2,
        height / 2,
      ).output('arraybuffer');
      expect(checkWithPdfTools(pdf)).toEqual(page);
      expect(imageSizesIn(pdf)).toMatch(
        new RegExp(`^\\s*1\\s+0\\s+image\\s+${imageWidth}\\s+${imageHeight}\\s`, 'm'),
      );
    },
    30_000,
  );
});

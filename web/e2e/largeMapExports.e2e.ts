// Pictures of large maps through the palette's exports, checked by the tools a user would open them with.
import { execFileSync } from 'node:child_process';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { inflateSync } from 'node:zlib';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { serializeDocument } from '../model/documentJson';
import { generateStress } from '../model/stress';
import { pdfPageSize } from '../io/testing/externalTools';
import { editorSession } from './session';

const session = editorSession();
let dir = '';
beforeAll(async () => {
  dir = await mkdtemp(join(tmpdir(), 'sorvia-large-exports-'));
});
afterAll(async () => {
  await rm(dir, { recursive: true, force: true });
});

const ENGLISH = { 'qv_plan:locale:v1': 'en' };

async function openStress(page: Page, topics: number): Promise<void> {
  const file = join(dir, `stress-${topics}.qvplan`);
  await writeFile(file, serializeDocument(generateStress(topics)));
  const chooser = page.waitForEvent('filechooser');
  await page.keyboard.press('Control+o');
  await (await chooser).setFiles(file);
  await expect.poll(() => page.locator('.qv-tab').count(), { timeout: 60_000 }).toBe(2);
  await page.locator('.qv-canvas .qv-node').first().waitFor();
}

async function runPaletteCommand(page: Page, title: string): Promise<void> {
  await page.locator('.qv-viewport').click({ position: { x: 5, y: 5 } });
  await page.keyboard.press('Control+k');
  await page.locator('.qv-palette__input').fill(title);
  await page.keyboard.press('Enter');
}

/** The written file, or the message the page showed instead. */
async function exportThroughPalette(page: Page, title: string): Promise<Buffer> {
  const download = page.waitForEvent('download', { timeout: 240_000 });
  const alert = page.waitForEvent('dialog', { timeout: 240_000 });
  await runPaletteCommand(page, title);
  const first = await Promise.race([download, alert]);
  if ('message' in first) throw new Error(`the page said: ${first.message()}`);
  return readFile((await first.path())!);
}

/** The PNG decoded by zlib: its size, and every row present with its filter byte. */
function decodePng(png: Buffer): { width: number; height: number } {
  expect(png.subarray(0, 8)).toEqual(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]));
  const width = png.readUInt32BE(16);
  const height = png.readUInt32BE(20);
  const channels = { 2: 3, 6: 4 }[png[25]];
  if (!channels || png[24] !== 8) throw new Error(`unexpected PNG form ${png[24]}/${png[25]}`);
  const idat: Buffer[] = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at);
    if (png.toString('latin1', at + 4, at + 8) === 'IDAT') idat.push(png.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const rows = inflateSync(Buffer.concat(idat));
  expect(rows.length).toBe(height * (1 + width * channels));
  return { width, height };
}

function svgSize(svg: Buffer): { width: number; height: number } {
  const text = svg.toString('utf8');
  return {
    width: Number(/width="(\d+)"/.exec(text)![1]),
    height: Number(/height="(\d+)"/.exec(text)![1]),
  };
}

/** qpdf's structure check, pdfinfo's page count and the page's size in points. */
async function checkPdf(pdf: Buffer): Promise<{ pages: number; width: number; height: number }> {
  const file = join(dir, `${Math.random().toString(36).slice(2)}.pdf`);
  await writeFile(file, pdf);
  execFileSync('qpdf', ['--check', file], { encoding: 'utf8', maxBuffer: 1 << 26 });
  const pages = /Pages:\s+(\d+)/.exec(execFileSync('pdfinfo', [file], { encoding: 'utf8' }));
  return { pages: Number(pages?.[1]), ...pdfPageSize(file) };
}

interface SignTimes {
  pressed?: number;
  shown?: number;
  hidden?: number;
  text?: string;
}

/** From the next Enter on: when the progress sign appeared and when it went away, in page time. */
function watchProgressSign(page: Page): Promise<void> {
  return page.evaluate(() => {
    const times: SignTimes = {};
    (window as unknown as { signTimes: SignTimes }).signTimes = times;
    window.addEventListener(
      'keydown',
      (e) => void (e.key === 'Enter' && (times.pressed ??= performance.now())),
      {
        capture: true,
      },
    );
    new MutationObserver(() => {
      const sign = document.querySelector('.qv-export-progress');
      if (sign && times.shown === undefined) {
        times.shown = performance.now();
        times.text = sign.textContent ?? '';
      }
      if (!sign && times.shown !== undefined) times.hidden ??= performance.now();
    }).observe(document.body, { childList: true, subtree: true });
  });
}

const signTimes = (page: Page) =>
  page.evaluate(() => (window as unknown as { signTimes: SignTimes }).signTimes);

describe('pictures of large maps', () => {
  // Smallest text of the picture 14 px: half size keeps it at 7 px.
  const LEGIBLE_SCALE = 0.5;

  it.each([2_000, 10_000])(
    'PNG and PDF of the %i-topic stress map are written whole, at a legible scale',
    async (topics) => {
      const { page } = await session.start({ storage: ENGLISH });
      await openStress(page, topics);
      const picture = svgSize(await exportThroughPalette(page, 'Export SVG'));

      const png = decodePng(await exportThroughPalette(page, 'Export PNG'));
      // Read off the long side; the short one agrees to the pixel.
      const scale = png.height / picture.height;
      expect(scale).toBeGreaterThanOrEqual(LEGIBLE_SCALE);
      expect(scale).toBeLessThan(2);
      expect(Math.abs(png.width - picture.width * scale)).toBeLessThanOrEqual(1);

      await watchProgressSign(page);
      const pdf = await checkPdf(await exportThroughPalette(page, 'Export PDF'));
      // The sign is up within 200 ms of the command and gone once the file is written.
      await expect.poll(async () => (await signTimes(page)).hidden).toBeDefined();
      const sign = await signTimes(page);
      expect(sign.text).toBe('Exporting PDF…');
      expect(sign.shown! - sign.pressed!).toBeLessThan(200);
      expect(sign.hidden! - sign.shown!).toBeGreaterThan(200);
      expect(pdf.pages).toBe(1);
      expect(pdf.width).toBeCloseTo(picture.width * 0.75, 1);
      expect(pdf.height).toBeCloseTo(picture.height * 0.75, 1);
    },
    600_000,
  );
});

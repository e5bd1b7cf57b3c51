// Main-thread time of one autosave write, one history snapshot (encode and store) and one recent-list
// record for documents of 1,000, 10,000 and 100,000 topics, beside JSON.stringify of the same document
// alone as the floor, in the same interleaved rounds, in Debian's Chromium. Prints both figures, their
// ratio and the growth per tenfold (linear = 10). Targets: at most 1.5 times the floor, at most 12 per
// tenfold, and nothing at all for an autosave of an unchanged document. Only soundness is asserted.
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium, type Browser } from 'playwright-core';
import { build } from 'vite';
import { afterAll, beforeAll, expect, test } from 'vitest';
import { serveDirectory } from '../web/e2e/staticServer';
import { FLOOR, OPS, SAVE, TARGETS, UNCHANGED, type SubjectResult } from './storage/storageBenchOps';

const SIZES = [1_000, 10_000, 100_000];
const WARMUP_ROUNDS = 2;
const ROUNDS = 15;

let dir = '';
let server: { url: string; close: () => Promise<void> };
let browser: Browser;

beforeAll(async () => {
  dir = await mkdtemp(join(tmpdir(), 'sorvia-storage-bench-'));
  await build({
    root: fileURLToPath(new URL('./storage', import.meta.url)),
    configFile: false,
    base: './',
    logLevel: 'warn',
    build: { outDir: dir, emptyOutDir: true, modulePreload: { polyfill: false } },
  });
  server = await serveDirectory(dir);
  browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking'],
  });
});

afterAll(async () => {
  await browser?.close();
  await server?.close();
  if (dir) await rm(dir, { recursive: true, force: true });
});

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

function report(results: SubjectResult[]): void {
  const table: Record<string, Record<string, string>> = {};
  let worstRatio = 0;
  let worstGrowth = 0;
  const isTarget = (op: string) => (TARGETS as readonly string[]).includes(op);
  for (const op of OPS) {
    const line: Record<string, string> = {};
    results.forEach((result, i) => {
      const value = median(result.samples[op]);
      const floor = median(result.samples[FLOOR]);
      line[`${result.size} ms`] = value.toFixed(3);
      if (op !== FLOOR) line[`${result.size} ×floor`] = (value / floor).toFixed(2);
      if (isTarget(op)) worstRatio = Math.max(worstRatio, value / floor);
      if (i > 0 && op !== UNCHANGED) {
        const growth = value / median(results[i - 1].samples[op]);
        if (isTarget(op)) worstGrowth = Math.max(worstGrowth, growth);
        line[`×${results[i - 1].size}→${result.size}`] = growth.toFixed(1);
      }
    });
    table[op] = line;
  }
  console.log(
    `\nStorage in Chromium: median ms of ${ROUNDS} interleaved rounds, the ratio to JSON.stringify of the same ` +
      'document in the same round, and the growth per tenfold (targets: ≤ 1.5 × floor, ≤ 12 per tenfold).\n' +
      `"${SAVE}" is what a save or an open adds after the file; the last four lines time the parts of a ` +
      'snapshot on their own.',
  );
  console.table(table);
  console.log(
    `Largest ratio to the floor: ${worstRatio.toFixed(2)}; largest growth per tenfold: ${worstGrowth.toFixed(1)}; ` +
      `storage writes by autosaves of an unchanged document: ${results.map((r) => r.unchangedWrites).join(', ')}`,
  );
}

test('autosave, snapshot and recent record against JSON.stringify, by document size', async () => {
  const page = await browser.newPage();
  await page.goto(server.url);
  await page.waitForFunction(() => 'storageBench' in window);
  await page.evaluate((sizes) => window.storageBench.prepare(sizes), SIZES);
  for (let i = 0; i < WARMUP_ROUNDS; i += 1) await page.evaluate(() => window.storageBench.round());
  await page.evaluate(() => window.storageBench.reset());
  for (let i = 0; i < ROUNDS; i += 1) await page.evaluate(() => window.storageBench.round());
  const results = await page.evaluate(() => window.storageBench.results());
  report(results);
  for (const result of results) {
    expect(result.sound).toBe(true);
    expect(result.unchangedWrites).toBe(0);
  }
  await page.close();
});

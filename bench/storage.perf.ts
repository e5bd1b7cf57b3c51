// Main-thread time of one autosave write, one history snapshot and one recent-list record for documents of
// 1,000, 10,000 and 100,000 topics, beside JSON.stringify of the same document as the floor, in the same
// interleaved rounds, in Debian's Chromium. Main-thread time is what the page's main thread spends in tasks
// (the browser's own count, in thread time), from the call until what it stores is stored; the worker's
// time is not in it, and is shown apart as the wall time until stored. Prints both figures, their ratio and
// the growth per tenfold (linear = 10), beside the floor's own growth and the ratio of the two. Targets: at
// most 1.5 times the floor, at most 12 per tenfold, and nothing at all for an autosave of an unchanged
// document. Only soundness is asserted.
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium, type Browser, type CDPSession, type Page } from 'playwright-core';
import { build } from 'vite';
import { afterAll, beforeAll, expect, test } from 'vitest';
import { serveDirectory } from '../web/e2e/staticServer';
import { FLOOR, OPS, TARGETS, UNCHANGED, type Op, type SubjectResult } from './storage/storageBenchOps';

const SIZES = [1_000, 10_000, 100_000];
const WARMUP_ROUNDS = 2;
const ROUNDS = 15;
const RATIO_TARGET = 1.5;
const GROWTH_TARGET = 12;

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
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--no-first-run',
      '--disable-background-networking',
      // Garbage left by one operation is collected before the next is measured, not inside it.
      '--js-flags=--expose-gc',
    ],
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

/** Milliseconds the page's main thread has spent in tasks so far, in thread time. */
async function mainThreadMs(cdp: CDPSession): Promise<number> {
  const { metrics } = await cdp.send('Performance.getMetrics');
  const task = metrics.find((metric) => metric.name === 'TaskDuration');
  if (!task) throw new Error('the browser gives no TaskDuration');
  return task.value * 1000;
}

interface Sample {
  main: number;
  wall: number;
  /** The main-thread time of the floor measured beside it. */
  floor?: number;
}

const MEASURED = OPS.filter((op) => op !== FLOOR);

async function measure(
  page: Page,
  cdp: CDPSession,
  subject: number,
  op: Op,
  repeat: number,
): Promise<Sample> {
  await page.evaluate(() => (globalThis as { gc?: () => void }).gc?.());
  const before = await mainThreadMs(cdp);
  const wall = await page.evaluate(([index, name]) => window.storageBench.run(index, name), [
    subject,
    op,
  ] as const);
  const main = ((await mainThreadMs(cdp)) - before) / repeat;
  return { main, wall };
}

type Samples = Record<Op, Sample[]>[];

/** The median main-thread time of `op` at size `i` over the one before. */
function growthOf(samples: Samples, i: number, op: Op): number {
  const at = (k: number) => median(samples[k][op].map((s) => s.main));
  return at(i) / at(i - 1);
}

function report(
  results: SubjectResult[],
  samples: Samples,
): { worstRatio: number; worstGrowth: number; worstAdded: number } {
  const main: Record<string, Record<string, string>> = {};
  const wall: Record<string, Record<string, string>> = {};
  let worstRatio = 0;
  let worstGrowth = 0;
  let worstAdded = 0;
  const isTarget = (op: Op) => (TARGETS as readonly string[]).includes(op);
  for (const op of OPS) {
    const line: Record<string, string> = {};
    const wallLine: Record<string, string> = {};
    results.forEach((result, i) => {
      const value = median(samples[i][op].map((s) => s.main));
      line[`${result.size} ms`] = value.toFixed(2);
      wallLine[`${result.size} ms`] = median(samples[i][op].map((s) => s.wall)).toFixed(2);
      if (op !== FLOOR) {
        // Each run against the floor measured beside it, so that a slow moment counts against itself.
        const ratio = median(samples[i][op].map((s) => s.main / s.floor!));
        line[`${result.size} ×floor`] = ratio.toFixed(2);
        if (isTarget(op)) worstRatio = Math.max(worstRatio, ratio);
      }
      if (i > 0 && op !== UNCHANGED) {
        const growth = value / median(samples[i - 1][op].map((s) => s.main));
        const step = `${results[i - 1].size}→${result.size}`;
        line[`×${step}`] = growth.toFixed(1);
        if (op !== FLOOR) {
          // The floor is in every operation and is far from linear in this engine: what an operation's
          // own work adds is its growth over the floor's.
          const floorGrowth = growthOf(samples, i, FLOOR);
          line[`floor ×${step}`] = floorGrowth.toFixed(1);
          line[`÷floor ${step}`] = (growth / floorGrowth).toFixed(2);
          if (isTarget(op)) worstAdded = Math.max(worstAdded, growth / floorGrowth);
        }
        if (isTarget(op)) worstGrowth = Math.max(worstGrowth, growth);
      }
    });
    if (isTarget(op)) {
      line['target ×floor'] = `≤ ${RATIO_TARGET}`;
      line['target /tenfold'] = `≤ ${GROWTH_TARGET}`;
    }
    main[op] = line;
    wall[op] = wallLine;
  }
  console.log(
    `\nStorage in Chromium, main-thread time: median ms of ${ROUNDS} interleaved rounds, the median ratio to ` +
      'JSON.stringify of the same document measured beside it, and the growth per tenfold.',
  );
  // Every line with the columns in one order: the figures by size, then each step's growth.
  const columns = [
    ...results.flatMap(({ size }) => [`${size} ms`, `${size} ×floor`]),
    ...results.slice(1).flatMap(({ size }, i) => {
      const step = `${results[i].size}→${size}`;
      return [`×${step}`, `floor ×${step}`, `÷floor ${step}`];
    }),
    'target ×floor',
    'target /tenfold',
  ];
  console.table(
    Object.fromEntries(
      Object.entries(main).map(([op, line]) => [
        op,
        Object.fromEntries(columns.map((c) => [c, line[c] ?? ''])),
      ]),
    ),
  );
  console.log('Wall time from the call until stored (the worker included), median ms; for reading only:');
  console.table(wall);
  console.log(
    `Largest ratio to the floor: ${worstRatio.toFixed(2)} (target ≤ ${RATIO_TARGET}); largest growth per ` +
      `tenfold: ${worstGrowth.toFixed(1)} (target ≤ ${GROWTH_TARGET}), against the floor's own growth at most ` +
      `${worstAdded.toFixed(2)} times it; storage writes by autosaves of an ` +
      `unchanged document: ${results.map((r) => r.unchangedWrites).join(', ')}`,
  );
  return { worstRatio, worstGrowth, worstAdded };
}

test('autosave, snapshot and recent record against JSON.stringify, by document size', async () => {
  const page = await browser.newPage();
  const workers: string[] = [];
  page.on('worker', (worker) => void workers.push(worker.url()));
  await page.goto(server.url);
  await page.waitForFunction(() => 'storageBench' in window);
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable', { timeDomain: 'threadTicks' });
  const subjects = await page.evaluate((sizes) => window.storageBench.prepare(sizes), SIZES);
  const samples: Samples = subjects.map(
    () => Object.fromEntries(OPS.map((op) => [op, [] as Sample[]])) as Record<Op, Sample[]>,
  );

  const round = async (index: number, keep: boolean) => {
    // Each round starts at another operation, so that none always follows the same one; each is measured
    // beside a floor of its own, before it in one round and after it in the next.
    const order = MEASURED.map((_, i) => MEASURED[(i + index) % MEASURED.length]);
    for (const op of order) {
      for (let s = 0; s < subjects.length; s += 1) {
        const pair: Op[] = index % 2 ? [op, FLOOR] : [FLOOR, op];
        const [first, second] = [
          await measure(page, cdp, s, pair[0], subjects[s].repeat),
          await measure(page, cdp, s, pair[1], subjects[s].repeat),
        ];
        const [floor, sample] = index % 2 ? [second, first] : [first, second];
        if (!keep) continue;
        samples[s][FLOOR].push(floor);
        samples[s][op].push({ ...sample, floor: floor.main });
      }
    }
  };
  for (let i = 0; i < WARMUP_ROUNDS; i += 1) await round(i, false);
  await page.evaluate(() => window.storageBench.reset());
  for (let i = 0; i < ROUNDS; i += 1) await round(i, true);

  const results = await page.evaluate(() => window.storageBench.results());
  report(results, samples);
  // The snapshots and copies were made in the page's one encoding worker, not in the page itself.
  expect(workers).toHaveLength(1);
  for (const result of results) {
    expect(result.sound).toBe(true);
    expect(result.unchangedWrites).toBe(0);
  }
  await page.close();
});

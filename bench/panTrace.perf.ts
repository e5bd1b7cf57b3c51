// Pans and zooms a 10,000-topic map in headless Chromium at the fit scale and at scale 1, and prints the
// frame times with a trace breakdown of each frame's main-thread work by kind and raster, through the one
// trace tool of the benchmarks (render/trace.ts) and its page probes. SORVIA_TRACE_BUILDS=
// "before=/path/dist,after=/path/dist" compares built pages side by side in interleaved rounds; without it
// the current tree is built and measured. Nothing is asserted about time.
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import type { Browser } from 'playwright-core';
import { build } from 'vite';
import { afterAll, beforeAll, expect, test } from 'vitest';
import { serveDirectory } from '../web/e2e/staticServer';
import { launchChromium, openOurs, oursScale } from './render/chromium';
import { OURS, PAN_FRAMES, median, oursToScaleOne } from './render/rounds.mjs';
import { stressTree, type StressTree } from './render/stressTrees';
import { KINDS, busyPerFrame, traceGesture, type Gesture, type TracedGesture } from './render/trace';

const SIZE = 10_000;
const ROUNDS = Number(process.env.SORVIA_TRACE_ROUNDS ?? 2);
const GESTURES: Gesture[] = ['pan', 'zoom'];

interface Run {
  scale: number;
  kind: Gesture;
  traced: TracedGesture;
}

const COLUMNS: Array<[string, (t: TracedGesture) => number]> = [
  ...KINDS.map((k): [string, (t: TracedGesture) => number] => [k, (t) => t.summary.perFrame[k]]),
  ['busy', (t) => busyPerFrame(t.summary)],
  ['raster', (t) => t.summary.rasterPerFrame],
];

async function measure(browser: Browser, url: string, tree: StressTree, file: string): Promise<Run[]> {
  const { page, drv } = await openOurs(browser, url, tree, file);
  try {
    const runs: Run[] = [];
    for (const atOne of [false, true]) {
      const scale = atOne ? await oursToScaleOne(drv, tree.doc.rootId) : await oursScale(drv);
      for (const kind of GESTURES) runs.push({ scale, kind, traced: await traceGesture(page, OURS, kind) });
    }
    return runs;
  } finally {
    await page.context().close();
  }
}

let browser: Browser;
const builds: { label: string; url: string; close: () => Promise<void> }[] = [];
let dir = '';

beforeAll(async () => {
  dir = await mkdtemp(join(tmpdir(), 'sorvia-pan-trace-'));
  const named = (process.env.SORVIA_TRACE_BUILDS ?? '').split(',').filter(Boolean);
  if (named.length === 0) {
    const out = join(dir, 'page');
    const env = process.env.NODE_ENV;
    process.env.NODE_ENV = 'production';
    try {
      await build({
        mode: 'production',
        configFile: fileURLToPath(new URL('../vite.config.ts', import.meta.url)),
        logLevel: 'warn',
        build: { outDir: out, emptyOutDir: true },
      });
    } finally {
      process.env.NODE_ENV = env;
    }
    named.push(`ours=${out}`);
  }
  for (const entry of named) {
    const [label, path] = entry.split('=');
    const served = await serveDirectory(path);
    builds.push({ label, ...served });
  }
  browser = await launchChromium();
});

afterAll(async () => {
  await browser?.close();
  for (const b of builds) await b.close();
  if (dir) await rm(dir, { recursive: true, force: true });
});

test('pan and zoom of a 10,000-topic map, with a trace breakdown per frame', async () => {
  const tree = stressTree(SIZE);
  const file = join(dir, `stress-${SIZE}.qvplan`);
  await writeFile(file, tree.json);
  const all = new Map<string, Run[][]>(builds.map((b) => [b.label, []]));
  for (let round = 0; round < ROUNDS; round++) {
    for (const b of builds) all.get(b.label)!.push(await measure(browser, b.url, tree, file));
  }
  const head = `build    scale  gesture  median ms  p95 ms   boxes${COLUMNS.map(([c]) => c.slice(0, 9).padStart(10)).join('')}`;
  const rows = [head, '-'.repeat(head.length)];
  for (const [label, rounds] of all) {
    rounds[0].forEach((first, i) => {
      const pick = (f: (t: TracedGesture) => number) => median(rounds.map((r) => f(r[i].traced)));
      const frameMedian = pick((t) => t.frames.median);
      expect(Number.isFinite(frameMedian)).toBe(true);
      // Self times never add up to more than the gesture took: nothing is counted twice.
      for (const r of rounds) {
        const s = r[i].traced.summary;
        expect(busyPerFrame(s)).toBeLessThanOrEqual((s.wallMs / s.frames) * 1.001);
      }
      const boxes = `${Math.round(pick((t) => t.frames.boxesMin))}-${Math.round(pick((t) => t.frames.boxesMax))}`;
      rows.push(
        `${label.padEnd(8)} ${first.scale.toFixed(2).padStart(5)}  ${first.kind.padEnd(7)}` +
          `${frameMedian.toFixed(1).padStart(10)}${pick((t) => t.frames.p95)
            .toFixed(1)
            .padStart(8)}${boxes.padStart(8)}` +
          COLUMNS.map(([, f]) => pick(f).toFixed(2).padStart(10)).join(''),
      );
    });
  }
  console.log(
    `\n${SIZE} topics in headless Chromium, ${PAN_FRAMES} frames, median of ${ROUNDS} rounds; targets: median 16.7 ms, p95 33 ms\n` +
      `(main-thread ms per frame by kind, busy their sum, raster on the raster threads)\n${rows.join('\n')}`,
  );
});

// Pans and zooms a 10,000-topic map in headless Chromium at the fit scale and at scale 1, and prints the
// frame times with a trace breakdown of each frame's main-thread work (script, style, layout, paint,
// layerize) and raster. SORVIA_TRACE_BUILDS="before=/path/dist,after=/path/dist" compares built pages side
// by side in interleaved rounds; without it the current tree is built and measured. Nothing is asserted
// about time.
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium, type Browser, type CDPSession, type Page } from 'playwright-core';
import { build } from 'vite';
import { afterAll, beforeAll, expect, test } from 'vitest';
import { serveDirectory } from '../web/e2e/staticServer';
import {
  installPaintProbe,
  median,
  quantile,
  waitForQuiet,
  wheelFrames,
  type WheelKind,
} from './render/probes';
import { stressTree } from './render/stressTrees';

const SIZE = 10_000;
const FRAMES = 200;
const ROUNDS = Number(process.env.SORVIA_TRACE_ROUNDS ?? 2);
const WHEEL_ZOOM_STEP = 0.92;
const CHROMIUM_ARGS = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-gpu-vsync',
  '--disable-frame-rate-limit',
  '--disable-background-networking',
  '--disable-component-update',
  '--no-first-run',
];

/** Main-thread trace events by the share of a frame they stand for; time is counted once, in the innermost. */
const CATEGORIES: Record<string, string> = {
  FunctionCall: 'script',
  EvaluateScript: 'script',
  EventDispatch: 'script',
  TimerFire: 'script',
  FireAnimationFrame: 'script',
  RunMicrotasks: 'script',
  'v8.callFunction': 'script',
  UpdateLayoutTree: 'style',
  RecalculateStyles: 'style',
  Layout: 'layout',
  PrePaint: 'prepaint',
  Paint: 'paint',
  PaintImage: 'paint',
  Layerize: 'layerize',
  UpdateLayer: 'layerize',
  'PaintArtifactCompositor::Update': 'layerize',
  Commit: 'commit',
};
const COLUMNS = ['script', 'style', 'layout', 'prepaint', 'paint', 'layerize', 'commit', 'raster'];

interface TraceEvent {
  name: string;
  ph: string;
  ts: number;
  dur?: number;
  pid: number;
  tid: number;
  args?: { name?: string };
}

async function traced<T>(
  session: CDPSession,
  run: () => Promise<T>,
): Promise<{ result: T; events: TraceEvent[] }> {
  await session.send('Tracing.start', {
    categories: 'devtools.timeline,blink,cc,disabled-by-default-devtools.timeline',
    transferMode: 'ReturnAsStream',
  });
  const result = await run();
  const done = new Promise<string>((resolve) =>
    session.once('Tracing.tracingComplete', (e: { stream?: string }) => resolve(e.stream ?? '')),
  );
  await session.send('Tracing.end');
  const handle = await done;
  let text = '';
  for (;;) {
    const chunk = await session.send('IO.read', { handle });
    text += chunk.base64Encoded ? Buffer.from(chunk.data, 'base64').toString() : chunk.data;
    if (chunk.eof) break;
  }
  await session.send('IO.close', { handle });
  const parsed = JSON.parse(text) as { traceEvents?: TraceEvent[] } | TraceEvent[];
  return { result, events: Array.isArray(parsed) ? parsed : (parsed.traceEvents ?? []) };
}

/** Milliseconds per frame by category; self time of nested categorised events on the renderer's main thread. */
function breakdown(events: TraceEvent[], frames: number): Record<string, number> {
  const main = events.find(
    (e) => e.ph === 'M' && e.name === 'thread_name' && e.args?.name === 'CrRendererMain',
  );
  const totals: Record<string, number> = Object.fromEntries(COLUMNS.map((c) => [c, 0]));
  for (const e of events) if (e.name === 'RasterTask' && e.ph === 'X') totals.raster += (e.dur ?? 0) / 1000;
  if (main) {
    const spans = events
      .filter((e) => e.ph === 'X' && e.pid === main.pid && e.tid === main.tid && CATEGORIES[e.name])
      .sort((a, b) => a.ts - b.ts || (b.dur ?? 0) - (a.dur ?? 0));
    const stack: { end: number; category: string; self: number }[] = [];
    const close = (until: number) => {
      while (stack.length > 0 && stack[stack.length - 1].end <= until) {
        const top = stack.pop()!;
        totals[top.category] += top.self / 1000;
      }
    };
    for (const e of spans) {
      close(e.ts);
      const dur = e.dur ?? 0;
      if (stack.length > 0) stack[stack.length - 1].self -= dur;
      stack.push({ end: e.ts + dur, category: CATEGORIES[e.name], self: dur });
    }
    close(Infinity);
  }
  return Object.fromEntries(COLUMNS.map((c) => [c, totals[c] / frames]));
}

async function currentScale(page: Page): Promise<number> {
  return page.evaluate(() => {
    const t = (document.querySelector('.qv-canvas') as HTMLElement | null)?.style.transform ?? '';
    return Number(/scale\(([^)]+)\)/.exec(t)?.[1] ?? 1);
  });
}

async function zoomToOne(page: Page): Promise<void> {
  const steps = Math.round(Math.log(await currentScale(page)) / Math.log(WHEEL_ZOOM_STEP));
  const box = (await page.locator('.qv-viewport').boundingBox())!;
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.keyboard.down('Control');
  for (let i = 0; i < steps; i++) await page.mouse.wheel(0, -100);
  await page.keyboard.up('Control');
  await waitForQuiet(page, 600);
}

interface Run {
  scale: number;
  kind: WheelKind;
  median: number;
  p95: number;
  boxes: number;
  perFrame: Record<string, number>;
}

async function measure(browser: Browser, url: string, file: string): Promise<Run[]> {
  const context = await browser.newContext({
    viewport: { width: 1280, height: 800 },
    reducedMotion: 'reduce',
  });
  const page = await context.newPage();
  page.on('dialog', (d) => void d.dismiss());
  try {
    await page.goto(url);
    await page.waitForSelector('.qv-node');
    await installPaintProbe(page);
    const chooser = page.waitForEvent('filechooser');
    await page.keyboard.press('Control+o');
    await (await chooser).setFiles(file);
    await waitForQuiet(page, 800);
    expect(await page.locator('.qv-node').count()).toBeGreaterThan(0);
    await waitForQuiet(page, 800);
    const session = await context.newCDPSession(page);
    const runs: Run[] = [];
    for (const atOne of [false, true]) {
      if (atOne) await zoomToOne(page);
      for (const kind of ['pan', 'zoom'] as const) {
        await wheelFrames(page, '.qv-viewport', kind, 20);
        const scale = await currentScale(page);
        const { result: frames, events } = await traced(session, () =>
          wheelFrames(page, '.qv-viewport', kind, FRAMES),
        );
        const boxes = await page.locator('.qv-node').count();
        runs.push({
          scale,
          kind,
          median: median(frames),
          p95: quantile(frames, 0.95),
          boxes,
          perFrame: breakdown(events, FRAMES),
        });
        await waitForQuiet(page, 400);
      }
    }
    return runs;
  } finally {
    await context.close();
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
  browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: CHROMIUM_ARGS,
  });
});

afterAll(async () => {
  await browser?.close();
  for (const b of builds) await b.close();
  if (dir) await rm(dir, { recursive: true, force: true });
});

test('pan and zoom of a 10,000-topic map, with a trace breakdown per frame', async () => {
  const file = join(dir, `stress-${SIZE}.qvplan`);
  await writeFile(file, stressTree(SIZE).json);
  const all = new Map<string, Run[][]>(builds.map((b) => [b.label, []]));
  for (let round = 0; round < ROUNDS; round++) {
    for (const b of builds) all.get(b.label)!.push(await measure(browser, b.url, file));
  }
  const rows: string[] = [];
  const head = `build    scale  gesture  median ms  p95 ms  boxes  ${COLUMNS.map((c) => c.padStart(8)).join('')}`;
  rows.push(head, '-'.repeat(head.length));
  for (const [label, rounds] of all) {
    rounds[0].forEach((first, i) => {
      const pick = (f: (r: Run) => number) => median(rounds.map((r) => f(r[i])));
      expect(Number.isFinite(pick((r) => r.median))).toBe(true);
      rows.push(
        `${label.padEnd(8)} ${first.scale.toFixed(2).padStart(5)}  ${first.kind.padEnd(7)} ${pick(
          (r) => r.median,
        )
          .toFixed(1)
          .padStart(10)} ${pick((r) => r.p95)
          .toFixed(1)
          .padStart(7)} ${String(Math.round(pick((r) => r.boxes))).padStart(6)}  ${COLUMNS.map((c) =>
          pick((r) => r.perFrame[c])
            .toFixed(2)
            .padStart(8),
        ).join('')}`,
      );
    });
  }
  console.log(
    `\n${SIZE} topics in headless Chromium, ${FRAMES} frames, median of ${ROUNDS} rounds; targets: median 16.7 ms, p95 33 ms\n` +
      `(main-thread ms per frame by category, raster on all threads)\n${rows.join('\n')}`,
  );
});

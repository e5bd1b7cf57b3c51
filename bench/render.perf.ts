// Renders stress maps of 1,000, 5,000 and 10,000 topics in headless Chromium, in our page and in a widely used
// open-source mind-map view given the same trees, box sizes and viewport, each opening its file from disk with
// Ctrl+O; both are measured at our fit scale and at scale 1 on the central topic, in interleaved rounds. Our
// page is also measured inside the desktop program (WebKitGTK under Xvfb) when it is built. Prints both
// figures with their ratios; only soundness is asserted, never a time.
//
// Options (environment): BENCH_TRACE=1 adds a performance trace of one pan and one zoom of the largest map
// at the fit scale, by category, and of one open of every size (BENCH_KEEP_NAMES=1 keeps the page's function
// names for its profile); BENCH_SIZES=1000,5000 and BENCH_ROUNDS=n narrow a run; BENCH_DESKTOP=0 skips the
// desktop program.
import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import type { Browser } from 'playwright-core';
import { afterAll, beforeAll, expect, test } from 'vitest';
import { launchChromium, oursRound, peerRound, type OursRound, type RoundFigures } from './render/chromium';
import {
  desktopReport,
  medianDesktop,
  startDesktop,
  type DesktopFigures,
  type DesktopRunner,
} from './render/desktop';
import { renderReport, type SizeResult } from './render/report';
import { median, type ViewFigures } from './render/rounds.mjs';
import { servePages, type ServedPages } from './render/pages';
import { stressTree, type StressTree } from './render/stressTrees';
import { busyPerFrame, traceReport } from './render/trace';
import { openTraceTable, traceOursOpen, tracePeerOpen } from './render/openTrace';

const SIZES = (process.env.BENCH_SIZES ?? '1000,5000,10000').split(',').map(Number);
const ROUNDS = Number(process.env.BENCH_ROUNDS ?? 3);
const WARMUP_SIZE = 300;

let pages: ServedPages;
let browser: Browser;
let desktop: DesktopRunner | { reason: string };

beforeAll(async () => {
  pages = await servePages();
  browser = await launchChromium();
  desktop =
    process.env.BENCH_DESKTOP === '0'
      ? { reason: 'skipped (BENCH_DESKTOP=0)' }
      : await startDesktop(pages.dir);
});

afterAll(async () => {
  if (desktop && 'close' in desktop) await desktop.close();
  await browser?.close();
  await pages?.close();
});

async function writeFiles(tree: StressTree) {
  const files = {
    ours: join(pages.dir, `stress-${tree.size}.qvplan`),
    peer: join(pages.dir, `stress-${tree.size}.json`),
  };
  await writeFile(files.ours, tree.json);
  await writeFile(files.peer, tree.peerJson);
  return files;
}

function medianView(runs: ViewFigures[]): ViewFigures {
  const pick = (g: 'pan' | 'zoom') => {
    const m = (key: keyof ViewFigures['pan']) => median(runs.map((r) => r[g][key]));
    return {
      median: m('median'),
      p95: m('p95'),
      boxesMin: Math.min(...runs.map((r) => r[g].boxesMin)),
      boxesMax: Math.max(...runs.map((r) => r[g].boxesMax)),
      added: m('added'),
      removed: m('removed'),
    };
  };
  return { pan: pick('pan'), zoom: pick('zoom') };
}

function medianRound<T extends RoundFigures>(runs: T[]): RoundFigures {
  return {
    ...runs[0],
    loadMs: median(runs.map((r) => r.loadMs)),
    addChildMs: median(runs.map((r) => r.addChildMs)),
    fit: medianView(runs.map((r) => r.fit)),
    one: medianView(runs.map((r) => r.one)),
  };
}

function expectSound(r: RoundFigures) {
  for (const v of [r.fit, r.one]) {
    for (const g of [v.pan, v.zoom]) expect(Number.isFinite(g.median) && Number.isFinite(g.p95)).toBe(true);
  }
  expect(Number.isFinite(r.loadMs) && Number.isFinite(r.addChildMs)).toBe(true);
}

test('rendering of stress maps beside the peer view and inside the desktop program', async () => {
  // A first small round of each, so that neither pays for the browser's warm-up in the figures.
  const warmup = stressTree(WARMUP_SIZE);
  const warmFiles = await writeFiles(warmup);
  const warm = await oursRound(browser, pages.oursUrl, warmup, warmFiles.ours);
  await peerRound(browser, pages.peerUrl, warmup, warmFiles.peer, warm.viewport, warm.fitScale);

  const results: SizeResult[] = [];
  for (const size of SIZES) {
    const tree = stressTree(size);
    const files = await writeFiles(tree);
    const ours: OursRound[] = [];
    const peer: RoundFigures[] = [];
    const desk: DesktopFigures[] = [];
    const desktopErrors: string[] = [];
    for (let round = 0; round < ROUNDS; round++) {
      const a = await oursRound(browser, pages.oursUrl, tree, files.ours);
      expectSound(a);
      ours.push(a);
      const b = await peerRound(browser, pages.peerUrl, tree, files.peer, a.viewport, a.fitScale);
      expectSound(b);
      expect(b.fitScale).toBeCloseTo(a.fitScale, 4);
      expect(b.oneScale).toBeCloseTo(a.oneScale, 4);
      peer.push(b);
      if ('round' in desktop) {
        try {
          desk.push(
            await desktop.round({ file: files.ours, title: tree.doc.title, rootId: tree.doc.rootId }),
          );
        } catch (error) {
          desktopErrors.push(error instanceof Error ? error.message : String(error));
        }
      }
    }
    results.push({
      size: tree.size,
      ours: medianRound(ours),
      peer: medianRound(peer),
      viewport: ours[0].viewport,
      desktop:
        desk.length > 0
          ? medianDesktop(desk)
          : { reason: 'reason' in desktop ? desktop.reason : (desktopErrors[0] ?? 'not measured') },
      desktopRounds: desk.length,
    });
  }
  console.log(renderReport(results, ROUNDS));
  const measured = results.flatMap((r) =>
    'fit' in r.desktop ? [{ size: r.size, figures: r.desktop, rounds: r.desktopRounds }] : [],
  );
  if (measured.length > 0) console.log(desktopReport(measured));

  if (process.env.BENCH_TRACE === '1') {
    const tree = stressTree(Math.max(...SIZES));
    const files = await writeFiles(tree);
    const trace = await traceReport(browser, pages, tree, files);
    console.log(trace.text);
    // Self times never add up to more than the pan took: nothing is counted twice.
    for (const s of Object.values(trace.traces).flatMap((t) => [t.ours, t.peer])) {
      expect(busyPerFrame(s)).toBeGreaterThan(0);
      expect(busyPerFrame(s)).toBeLessThanOrEqual((s.wallMs / s.frames) * 1.001);
    }
    // One traced open of every size, ours beside the peer's.
    for (const size of SIZES) {
      const sized = stressTree(size);
      const sizedFiles = await writeFiles(sized);
      const viewport = results.find((r) => r.size === sized.size)?.viewport ?? results[0].viewport;
      const ours = await traceOursOpen(browser, pages.oursUrl, sized, sizedFiles.ours);
      const peer = await tracePeerOpen(browser, pages.peerUrl, sized, sizedFiles.peer, viewport);
      console.log(openTraceTable(sized.size, ours, peer));
      for (const s of [ours, peer]) expect(s.threadMs).toBeLessThanOrEqual(s.wallMs * 1.001);
    }
  }
});

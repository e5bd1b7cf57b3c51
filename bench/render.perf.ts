// Renders stress maps of 1,000, 5,000 and 10,000 topics in headless Chromium, in our page and in a widely used
// open-source mind-map view given the same trees, box sizes and viewport, each opening its file from disk with
// Ctrl+O; both are measured at our fit scale and at scale 1 on the central topic, in interleaved rounds. Both
// pages are also measured inside the desktop program (WebKitGTK under Xvfb), which serves the peer page from
// its benchmark build, in rounds of their own interleaved with those. Prints both figures with their ratios;
// only soundness is asserted, never a time.
//
// Options (environment): BENCH_TRACE=1 adds a performance trace of one pan and one zoom of the largest map
// at the fit scale, by category, and of one open of every size (BENCH_KEEP_NAMES=1 keeps the page's function
// names for its profile); BENCH_SIZES=1000,5000 and BENCH_ROUNDS=n narrow a run; BENCH_DESKTOP=0 skips the
// desktop program; BENCH_ONLY=desktop runs the desktop program's rounds alone; BENCH_PROGRAM=<path> measures
// another build of the benchmark's program (build/bench/program/sorvia, copied away before a change).
import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import type { Browser } from 'playwright-core';
import { afterAll, beforeAll, expect, test } from 'vitest';
import { closeBenchSession, openBenchSession, type BenchSession } from './render/benchSession';
import { oursRound, peerRound, type OursRound, type RoundFigures } from './render/chromium';
import {
  desktopReport,
  medianDesktop,
  medianPeerDesktop,
  type DesktopFigures,
  type DesktopRunner,
  type PeerDesktopFigures,
} from './render/desktop';
import { desktopPeerReport, type DesktopPeerMap } from './render/desktopPeerReport';
import { renderReport, type SizeResult } from './render/report';
import { median, type ViewFigures } from './render/rounds.mjs';
import type { ServedPages } from './render/pages';
import { stressTree, type StressTree } from './render/stressTrees';
import { busyPerFrame, traceReport } from './render/trace';
import { openTraceTable, traceOursOpen, tracePeerOpen } from './render/openTrace';

const SIZES = (process.env.BENCH_SIZES ?? '1000,5000,10000').split(',').map(Number);
const ROUNDS = Number(process.env.BENCH_ROUNDS ?? 3);
const WARMUP_SIZE = 300;
const int = (x: number) => x.toLocaleString('en-US');
const CHROMIUM = process.env.BENCH_ONLY !== 'desktop';

let session: BenchSession | undefined;
let pages: ServedPages;
let browser: Browser;
let desktop: DesktopRunner | { reason: string };
/** Where the stress files go: the served pages' folder, or a folder of its own without Chromium. */
let scratch: string;

beforeAll(async () => {
  session = await openBenchSession(CHROMIUM, 'render');
  ({ desktop, scratch } = session);
  // Read only where Chromium runs.
  pages = session.pages as ServedPages;
  browser = session.browser as Browser;
});

afterAll(() => closeBenchSession(session));

async function writeFiles(tree: StressTree) {
  const files = {
    ours: join(scratch, `stress-${tree.size}.qvplan`),
    peer: join(scratch, `stress-${tree.size}.json`),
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
    firstDrawnMs: median(runs.map((r) => r.firstDrawnMs)),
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
  expect(r.firstDrawnMs).toBeGreaterThan(0);
}

function expectSoundDesktop(r: { loadMs: number; firstDrawnMs: number; fit: ViewFigures; one: ViewFigures }) {
  for (const v of [r.fit, r.one]) {
    for (const g of [v.pan, v.zoom]) expect(Number.isFinite(g.median) && Number.isFinite(g.p95)).toBe(true);
  }
  expect(r.loadMs).toBeGreaterThan(0);
  expect(r.firstDrawnMs).toBeGreaterThan(0);
}

/** The desktop program's rounds of one map: ours and the peer in turn, the first of each pair alternating. */
class DesktopRounds {
  readonly ours: DesktopFigures[] = [];
  readonly peer: PeerDesktopFigures[] = [];
  readonly errors: string[] = [];
  private readonly seconds = { ours: [] as number[], peer: [] as number[] };

  constructor(
    private readonly runner: DesktopRunner,
    private readonly tree: StressTree,
    private readonly files: { ours: string; peer: string },
  ) {}

  async round(index: number) {
    // The peer is put in our map area at our fit scale, so ours goes first until it has been measured once.
    const oursFirst = index % 2 === 0 || this.ours.length === 0;
    for (const which of oursFirst ? (['ours', 'peer'] as const) : (['peer', 'ours'] as const)) {
      // A fresh program on a busy machine now and then loses its web driver: one more try, and both failures
      // are reported.
      for (let attempt = 0; attempt < 2; attempt++) {
        const started = Date.now();
        try {
          await (which === 'ours' ? this.oursRound() : this.peerRound());
          this.seconds[which].push((Date.now() - started) / 1000);
          break;
        } catch (error) {
          this.errors.push(`${which}: ${error instanceof Error ? error.message : String(error)}`);
        }
      }
    }
  }

  private async oursRound() {
    const { doc } = this.tree;
    const figures = await this.runner.round({ file: this.files.ours, title: doc.title, rootId: doc.rootId });
    expectSoundDesktop(figures);
    if (figures.timeline)
      console.log(
        `desktop open of ${this.tree.size} topics, ${figures.loadMs.toFixed(0)} ms:\n${figures.timeline}`,
      );
    if (this.ours.length > 0) expect(figures.fitScale).toBeCloseTo(this.ours[0].fitScale, 4);
    this.ours.push(figures);
  }

  private async peerRound() {
    const placed = this.ours[0];
    if (!placed) throw new Error('no round of ours gave the map area and fit scale');
    const figures = await this.runner.peerRound({
      page: 'peer',
      file: this.files.peer,
      size: this.tree.size,
      viewport: placed.viewport,
      fitScale: placed.fitScale,
    });
    expectSoundDesktop(figures);
    expect(figures.fitScale).toBeCloseTo(placed.fitScale, 4);
    expect(figures.oneScale).toBeCloseTo(placed.oneScale, 4);
    this.peer.push(figures);
  }

  peerMap(): DesktopPeerMap | null {
    if (this.ours.length === 0 || this.peer.length === 0) return null;
    return {
      size: this.tree.size,
      ours: medianDesktop(this.ours),
      peer: medianPeerDesktop(this.peer),
      oursLoads: this.ours.map((r) => r.loadMs),
      peerLoads: this.peer.map((r) => r.loadMs),
      oursFirstDrawn: this.ours.map((r) => r.firstDrawnMs),
      peerFirstDrawn: this.peer.map((r) => r.firstDrawnMs),
      loads: [...this.ours, ...this.peer].map((r) => r.load),
      rounds: Math.min(this.ours.length, this.peer.length),
      roundSeconds: {
        ours: this.seconds.ours.reduce((a, b) => a + b, 0) / this.seconds.ours.length,
        peer: this.seconds.peer.reduce((a, b) => a + b, 0) / this.seconds.peer.length,
      },
    };
  }
}

test('rendering of stress maps beside the peer view, in Chromium and inside the desktop program', async () => {
  if (!CHROMIUM && !('round' in desktop)) throw new Error(`the desktop program: ${desktop.reason}`);
  if (CHROMIUM) {
    // A first small round of each, so that neither pays for the browser's warm-up in the figures.
    const warmup = stressTree(WARMUP_SIZE);
    const warmFiles = await writeFiles(warmup);
    const warm = await oursRound(browser, pages.oursUrl, warmup, warmFiles.ours);
    await peerRound(browser, pages.peerUrl, warmup, warmFiles.peer, warm.viewport, warm.fitScale);
  }

  const results: SizeResult[] = [];
  const desktopMaps: DesktopPeerMap[] = [];
  const desktopErrors: string[] = [];
  const floorMaps: Array<{ size: number; figures: DesktopFigures; rounds: number }> = [];
  for (const size of SIZES) {
    const tree = stressTree(size);
    const files = await writeFiles(tree);
    const ours: OursRound[] = [];
    const peer: RoundFigures[] = [];
    const desk = 'round' in desktop ? new DesktopRounds(desktop, tree, files) : null;
    for (let round = 0; round < ROUNDS; round++) {
      if (CHROMIUM) {
        const a = await oursRound(browser, pages.oursUrl, tree, files.ours);
        expectSound(a);
        ours.push(a);
        const b = await peerRound(browser, pages.peerUrl, tree, files.peer, a.viewport, a.fitScale);
        expectSound(b);
        expect(b.fitScale).toBeCloseTo(a.fitScale, 4);
        expect(b.oneScale).toBeCloseTo(a.oneScale, 4);
        peer.push(b);
      }
      await desk?.round(round);
    }
    const peerMap = desk?.peerMap();
    if (peerMap) desktopMaps.push(peerMap);
    if (desk && desk.ours.length > 0) {
      floorMaps.push({ size: tree.size, figures: medianDesktop(desk.ours), rounds: desk.ours.length });
    }
    desktopErrors.push(...(desk?.errors ?? []).map((e) => `${int(tree.size)} topics, ${e}`));
    if (!CHROMIUM) continue;
    results.push({
      size: tree.size,
      ours: medianRound(ours),
      peer: medianRound(peer),
      viewport: ours[0].viewport,
      desktop:
        desk && desk.ours.length > 0
          ? medianDesktop(desk.ours)
          : { reason: 'reason' in desktop ? desktop.reason : (desk?.errors[0] ?? 'not measured') },
      desktopRounds: desk?.ours.length ?? 0,
    });
  }
  if (CHROMIUM) console.log(renderReport(results, ROUNDS));
  if (floorMaps.length > 0) console.log(desktopReport(floorMaps));
  if (desktopMaps.length > 0) console.log(desktopPeerReport(desktopMaps));
  if (desktopErrors.length > 0)
    console.log(`desktop tries that failed (each was tried once more): ${desktopErrors.join('; ')}`);
  // Desktop-only runs are for the desktop's figures: a map without them is a failure, not a quiet gap.
  if (!CHROMIUM) expect(desktopMaps).toHaveLength(SIZES.length);

  if (CHROMIUM && process.env.BENCH_TRACE === '1') {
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

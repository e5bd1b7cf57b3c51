// Our page and the peer view inside the desktop program, driven by bench/desktop/run.mjs in a private D-Bus
// session under a virtual display (as the shell's own tests run). The runner stays up for the whole
// benchmark and measures one round per request, so its rounds interleave with each other and with the
// Chromium rounds. The program is the benchmark's build (bench/shell): the shipped one whose page table also
// serves the engine's floor page, which each round of ours measures after ours in the same web view, and the
// peer page, which a round of the peer opens in a fresh program's web view in our viewport's place.
import { execFileSync, spawn, type ChildProcessWithoutNullStreams } from 'node:child_process';
import { chmod, mkdir } from 'node:fs/promises';
import { loadavg } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import type { Rect } from './chromium';
import { median, type EditFigures, type GestureFigures, type ViewFigures } from './rounds.mjs';

const REPO = fileURLToPath(new URL('../..', import.meta.url));
/** BENCH_PROGRAM names another build of the benchmark's program, e.g. one kept from before a change. */
const BIN = process.env.BENCH_PROGRAM ?? join(REPO, 'build/bench/program/sorvia');
const CLOSER = join(REPO, 'build/shell/tests/sorvia_close_window');
const RESULT = 'BENCH-RESULT ';
const FAILED = 'BENCH-ERROR ';
const KEPT_LINES = 20;
/** Ours against the engine's floor, at every figure. */
const FLOOR_TARGET = 1.25;
const FRAME_BUDGET_MS = 1000 / 60;
/** What the engine needs for a floor within the frame budget, and what was tried on a machine without a GPU. */
const FLOOR_NOTE = [
  'note: without a GPU the program sets the hardware acceleration policy "never", under which the engine',
  'paints without compositing: every new transform repaints the whole window-sized layer on the CPU, so the',
  'floor follows the area drawn, near the display rate at a small scale and several frames at scale 1. A layer',
  'that moves at the display rate needs the compositing mode on a GPU. Tried here under that policy:',
  'WEBKIT_DISABLE_COMPOSITING_MODE=1, WEBKIT_FORCE_COMPOSITING_MODE=1 and WEBKIT_SKIA_CPU_PAINTING_THREADS=0',
  "and 8: none changed the web process's threads (no compositor, no painting threads) nor the figures beyond",
  'the noise of a loaded machine. The policy "always" composites through software GL: there the floor stays',
  'near 35 ms at every scale and our map at the fit scale pans at a third of its rate, so "never" is kept.',
];

/** What ours still pays beside the floor at the fit scale, from the paint ablation (bench/desktop). */
const PAINT_NOTE = [
  "note: at the fit scale about 790 boxes and their connectors are in view, against the floor page's 50, and",
  'the engine paints every one on the CPU in every frame. The paint ablation (BENCH_ABLATE=1, 1,001 topics at',
  "fit 0.150, interleaved passes in one program, a loaded machine) found the boxes' blurred resting shadow the",
  'largest part: left out below scale 0.4, where it spans under a pixel, pan went from 30.3 to 17.0 ms and zoom',
  'from 50.3 to 34.3 ms (median of 4 passes; floor 16 ms). What a zoom still pays is spread over the rest of',
  'each box, none alone near the floor: without rounded corners 36.0 ms, without the text 33.0, without the',
  'icons 33.0, without the connectors no change (2 passes). A zoom draws the text, emoji icons and corners of',
  'every box at a new scale in each frame; a pan repeats the last one. Cutting more would change the look.',
];

export interface DesktopFigures {
  /** From the dialog's answer reaching the page to the last drawn change of the opened map. */
  loadMs: number;
  /** From the same start to the first frame that showed every box in the view with its text. */
  firstDrawnMs: number;
  /** With BENCH_TRACE=1: the open's frames and changes, ms after the dialog's answer. */
  timeline?: string;
  /** Our map area in the window, where the peer page puts its view. */
  viewport: Rect;
  fitScale: number;
  oneScale: number;
  fit: ViewFigures;
  one: ViewFigures;
  addChildMs: number;
  /** The median frame of the same page at rest, over as many frames: what the display allows. */
  idleFrameMs: number;
  /** The engine's floor page in the same web view, from our fit scale and from our scale 1. */
  floor: { fit: ViewFigures; one: ViewFigures };
  /** The machine's one-minute load average when the round ended. */
  load: number;
}

export interface DesktopRequest {
  file: string;
  title: string;
  rootId: string;
  /** A photo map's topics to select, rename and add to; the floor page is then left out. */
  photoIds?: string[];
}

/** What a round of a photo map adds: the edits, and the web process's resident memory in MB. */
export interface PhotoFigures {
  edits: EditFigures;
  memory: { openMb: number; gesturesMb: number };
}

export interface PeerDesktopRequest {
  page: 'peer';
  file: string;
  /** The number of topics, all of which the peer draws once opened. */
  size: number;
  viewport: Rect;
  /** Our fit scale in the program, which the peer is set to. */
  fitScale: number;
  photoIds?: string[];
}

export interface PeerDesktopFigures {
  /** From the file input's change to the last drawn change of the opened map. */
  loadMs: number;
  /** From the same start to the first frame that showed every box in the view with its text. */
  firstDrawnMs: number;
  fitScale: number;
  oneScale: number;
  fit: ViewFigures;
  one: ViewFigures;
  load: number;
}

export interface AblationRequest {
  file: string;
  title: string;
  /** A style sheet laid over the page per variant; an empty one for the page as shipped. */
  variants: Record<string, string>;
  passes: number;
  /** The central topic's id: the gestures then run at scale 1 on it instead of the fit scale. */
  scaleOneAt?: string;
}

export interface AblationFigures {
  fitScale: number;
  /** Each variant's pan and zoom at the fit scale, one per pass. */
  runs: Record<string, ViewFigures[]>;
}

export interface DesktopRunner {
  round(request: DesktopRequest): Promise<DesktopFigures>;
  peerRound(request: PeerDesktopRequest): Promise<PeerDesktopFigures>;
  photoRound(
    request: DesktopRequest,
  ): Promise<Omit<DesktopFigures, 'floor' | 'idleFrameMs' | 'addChildMs'> & PhotoFigures>;
  peerPhotoRound(request: PeerDesktopRequest): Promise<PeerDesktopFigures & PhotoFigures>;
  ablation(request: AblationRequest): Promise<AblationFigures>;
  close(): Promise<void>;
}

/** Starts the runner, or says why the desktop program cannot be measured. */
export async function startDesktop(scratch: string): Promise<DesktopRunner | { reason: string }> {
  try {
    if (process.env.BENCH_PROGRAM === undefined)
      execFileSync('cmake', ['--build', 'build', '--target', 'sorvia_bench_program', '-j2'], {
        cwd: REPO,
        stdio: ['ignore', 'ignore', 'pipe'],
      });
  } catch (error) {
    return { reason: `the benchmark's build of the program failed (make shell first): ${String(error)}` };
  }
  const runtime = join(scratch, 'xdg-runtime');
  await mkdir(runtime, { recursive: true });
  await chmod(runtime, 0o700);
  const child: ChildProcessWithoutNullStreams = spawn(
    'dbus-run-session',
    ['--', 'scripts/shell-session', 'node', 'bench/desktop/run.mjs'],
    {
      cwd: REPO,
      env: { ...process.env, XDG_RUNTIME_DIR: runtime, SORVIA_BIN: BIN, SORVIA_CLOSE_WINDOW: CLOSER },
    },
  );
  const recent: string[] = [];
  let pending: { resolve(v: unknown): void; reject(e: Error): void } | null = null;
  const keep = (line: string) => {
    recent.push(line);
    if (recent.length > KEPT_LINES) recent.shift();
  };
  createInterface({ input: child.stderr }).on('line', keep);
  createInterface({ input: child.stdout }).on('line', (line) => {
    if (line.startsWith(RESULT)) {
      const answer = JSON.parse(line.slice(RESULT.length)) as object;
      pending?.resolve({ ...answer, load: loadavg()[0] });
    } else if (line.startsWith(FAILED)) pending?.reject(new Error(line.slice(FAILED.length)));
    else return keep(line);
    pending = null;
  });
  child.on('exit', (code) => {
    pending?.reject(new Error(`the desktop runner ended (${code}): ${recent.join(' | ')}`));
    pending = null;
  });
  const ask = (request: DesktopRequest | PeerDesktopRequest | AblationRequest) => {
    if (child.exitCode !== null) return Promise.reject(new Error('the desktop runner is not running'));
    return new Promise<unknown>((resolve, reject) => {
      pending = { resolve, reject };
      child.stdin.write(`${JSON.stringify(request)}\n`);
    });
  };
  return {
    round: (request) => ask(request) as Promise<DesktopFigures>,
    peerRound: (request) => ask(request) as Promise<PeerDesktopFigures>,
    photoRound: (request) => ask(request) as ReturnType<DesktopRunner['photoRound']>,
    peerPhotoRound: (request) => ask(request) as Promise<PeerDesktopFigures & PhotoFigures>,
    ablation: (request) => ask(request) as Promise<AblationFigures>,
    async close() {
      if (child.exitCode !== null) return;
      const ended = new Promise((ok) => child.once('exit', ok));
      child.stdin.end();
      await ended;
    },
  };
}

function medianGesture(runs: GestureFigures[]): GestureFigures {
  const m = (key: keyof GestureFigures) => median(runs.map((r) => r[key]));
  return {
    median: m('median'),
    p95: m('p95'),
    boxesMin: Math.min(...runs.map((r) => r.boxesMin)),
    boxesMax: Math.max(...runs.map((r) => r.boxesMax)),
    added: m('added'),
    removed: m('removed'),
  };
}

function medianView(runs: ViewFigures[]): ViewFigures {
  return { pan: medianGesture(runs.map((r) => r.pan)), zoom: medianGesture(runs.map((r) => r.zoom)) };
}

/** The median of each of the peer's figures over the rounds of one map. */
export function medianPeerDesktop(runs: PeerDesktopFigures[]): PeerDesktopFigures {
  return {
    ...runs[0],
    loadMs: median(runs.map((r) => r.loadMs)),
    firstDrawnMs: median(runs.map((r) => r.firstDrawnMs)),
    fit: medianView(runs.map((r) => r.fit)),
    one: medianView(runs.map((r) => r.one)),
    load: median(runs.map((r) => r.load)),
  };
}

/** The median of each figure over the rounds of one map. */
export function medianDesktop(runs: DesktopFigures[]): DesktopFigures {
  return {
    ...runs[0],
    loadMs: median(runs.map((r) => r.loadMs)),
    firstDrawnMs: median(runs.map((r) => r.firstDrawnMs)),
    addChildMs: median(runs.map((r) => r.addChildMs)),
    idleFrameMs: median(runs.map((r) => r.idleFrameMs)),
    fit: medianView(runs.map((r) => r.fit)),
    one: medianView(runs.map((r) => r.one)),
    floor: {
      fit: medianView(runs.map((r) => r.floor.fit)),
      one: medianView(runs.map((r) => r.floor.one)),
    },
    load: median(runs.map((r) => r.load)),
  };
}

const ms = (x: number) => (Number.isFinite(x) ? x.toFixed(1) : '-');

/**
 * Ours in the desktop program beside the engine's floor page in the same web view, per map, scale and
 * gesture, with the ratio against its target and the machine's load during the rounds.
 */
export function desktopReport(
  maps: Array<{ size: number; figures: DesktopFigures; rounds: number }>,
): string {
  const cols = (a: string, b: string, c: string, d: string, e: string, f: string) =>
    `${a.padEnd(34)}${b.padStart(11)}${c.padStart(11)}${d.padStart(11)}${e.padStart(11)}${f.padStart(8)}`;
  const out = [
    '',
    "Desktop program (WebKitGTK under Xvfb): ours beside the engine's floor, a page of the same web view that",
    'moves one window-sized layer of 50 boxes by a new transform each frame (median of the rounds; frame ms;',
    `target: ours / floor at most ${FLOOR_TARGET.toFixed(2)} at every figure)`,
    cols('map, scale, gesture', 'ours med', 'floor med', 'ours p95', 'floor p95', 'ratio'),
    '-'.repeat(86),
  ];
  const over: string[] = [];
  const floorOver: string[] = [];
  for (const { size, figures: d, rounds } of maps) {
    for (const key of ['fit', 'one'] as const) {
      const scale = key === 'fit' ? `fit ${d.fitScale.toFixed(3)}` : `1:1 ${d.oneScale.toFixed(4)}`;
      for (const kind of ['pan', 'zoom'] as const) {
        const a = d[key][kind];
        const b = d.floor[key][kind];
        const ratio = a.median / b.median;
        const label = `${size.toLocaleString('en-US')} topics, ${scale} ${kind}`;
        out.push(cols(label, ms(a.median), ms(b.median), ms(a.p95), ms(b.p95), ratio.toFixed(2)));
        if (!(ratio <= FLOOR_TARGET)) over.push(`${label} ${ratio.toFixed(2)}`);
        if (b.median > FRAME_BUDGET_MS) floorOver.push(`${label} ${ms(b.median)}`);
      }
    }
    out.push(
      `  ${rounds} rounds; a frame at rest ${ms(d.idleFrameMs)} ms; load average (1 min) ${d.load.toFixed(1)}`,
    );
  }
  out.push(
    `ratios above ${FLOOR_TARGET.toFixed(2)}: ${over.length === 0 ? 'none' : over.join('; ')}`,
    `floor above ${ms(FRAME_BUDGET_MS)} ms: ${floorOver.length === 0 ? 'none' : floorOver.join('; ')}`,
  );
  if (floorOver.length > 0) out.push(...FLOOR_NOTE);
  if (over.length > 0) out.push(...PAINT_NOTE);
  return out.join('\n');
}

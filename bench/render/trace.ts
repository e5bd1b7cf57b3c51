// The one trace tool of the benchmarks: a Chromium performance trace of a gesture, driven by the page probes
// of inPage.mjs, summarised as main-thread milliseconds per frame by kind of work (the self time of each
// traced event, so nested events are not counted twice), with raster on the raster threads beside it. The
// rendering benchmark traces one pan and one zoom of a large map at our fit scale in our page and in the peer
// view; bench/panTrace.perf.ts traces our builds at the fit scale and at scale 1.
import type { Browser, CDPSession, Page } from 'playwright-core';
import { wheelFrames } from './inPage.mjs';
import {
  OURS,
  PAN_FRAMES,
  PEER,
  WARMUP_FRAMES,
  median,
  quantile,
  settle,
  type ViewMarks,
} from './rounds.mjs';
import { openOurs, openPeer, oursScale, peerAt, playwrightDriver, type TreeFiles } from './chromium';
import type { ServedPages } from './pages';
import type { StressTree } from './stressTrees';

const CATEGORIES = ['devtools.timeline', 'blink', 'cc', 'gpu', 'disabled-by-default-devtools.timeline'];
const MARK_START = 'bench-trace-start';
const MARK_END = 'bench-trace-end';

export const KINDS = [
  'script',
  'gc',
  'style',
  'layout/hit test',
  'paint',
  'layerize/composite',
  'other',
] as const;
export type Kind = (typeof KINDS)[number];

/**
 * The kind of a traced event by its name. An event of no kind of its own takes its parent's, so the engine's
 * finer events inside, say, a paint count as paint; what is left at the top (task and frame scheduling)
 * counts as "other".
 */
const KIND_RULES: Array<[RegExp, Kind]> = [
  [/^(MinorGC|MajorGC|V8\.GC|BlinkGC|CppGC|ThreadState::)/, 'gc'],
  [
    /^(FunctionCall|EvaluateScript|v8\.|V8\.|TimerFire|TimerInstall|TimerRemove|EventDispatch|FireAnimationFrame|RequestAnimationFrame|CancelAnimationFrame|RunMicrotasks|FireIdleCallback|ResizeObserver|LocalFrameView::NotifyResizeObservers)/,
    'script',
  ],
  [
    /^(UpdateLayoutTree|RecalculateStyles|ParseAuthorStyleSheet|Document::(recalcStyle|updateStyle)|StyleEngine|Blink\.Style)/,
    'style',
  ],
  [
    /^(Layout$|LocalFrameView::(performLayout|layout|RunStyleAndLayoutLifecyclePhases)|Blink\.Layout|HitTest|UpdateIntersectionObservations|IntersectionObserver)/,
    'layout/hit test',
  ],
  [
    /^(PrePaint|Paint$|PaintImage|Decode|CullRectUpdate|LocalFrameView::(RunPaintLifecyclePhase|PaintTree)|Blink\.(Paint|PrePaint))/,
    'paint',
  ],
  [
    /^(Layerize|UpdateLayer|CompositeLayers|Commit$|LocalFrameView::pushPaintArtifactToCompositor|PaintArtifactCompositor|Blink\.CompositingCommit)|LayerTreeHost/,
    'layerize/composite',
  ],
];
const RASTER_TASK = 'RasterTask';

function kindOf(name: string): Kind | undefined {
  return KIND_RULES.find(([rule]) => rule.test(name))?.[1];
}

export interface TraceEvent {
  name: string;
  ph: string;
  ts: number;
  dur?: number;
  /** The thread's own running time within the event. */
  tdur?: number;
  pid: number;
  tid: number;
  args?: { name?: string; data?: { message?: string } };
}

export interface TraceSummary {
  frames: number;
  wallMs: number;
  /** Main-thread self time per frame, by kind. */
  perFrame: Record<Kind, number>;
  /** Raster tasks on the page's raster worker threads, per frame. */
  rasterPerFrame: number;
  /** The largest names counted as "other", so a new event name can be given its kind. */
  otherNames: Array<[string, number]>;
}

/** The trace events of what `run` does. */
export async function recordTrace(cdp: CDPSession, run: () => Promise<void>): Promise<TraceEvent[]> {
  const chunks: TraceEvent[] = [];
  cdp.on('Tracing.dataCollected', (e) => {
    for (const event of e.value as unknown as TraceEvent[]) chunks.push(event);
  });
  const complete = new Promise((ok) => cdp.once('Tracing.tracingComplete', ok));
  await cdp.send('Tracing.start', {
    traceConfig: { includedCategories: CATEGORIES, recordMode: 'recordAsMuchAsPossible' },
    transferMode: 'ReportEvents',
  });
  await run();
  await cdp.send('Tracing.end');
  await complete;
  return chunks;
}

/** Complete events by thread, B/E pairs closed into complete events. */
export function eventsByThread(events: TraceEvent[]): Map<string, TraceEvent[]> {
  const out = new Map<string, TraceEvent[]>();
  const open = new Map<string, TraceEvent[]>();
  const add = (key: string, e: TraceEvent) => {
    const list = out.get(key) ?? [];
    list.push(e);
    out.set(key, list);
  };
  for (const e of events) {
    const key = `${e.pid}:${e.tid}`;
    if (e.ph === 'X' && e.dur !== undefined) add(key, e);
    else if (e.ph === 'B') {
      const list = open.get(key) ?? [];
      list.push(e);
      open.set(key, list);
    } else if (e.ph === 'E') {
      const begun = open.get(key)?.pop();
      if (begun) add(key, { ...begun, ph: 'X', dur: e.ts - begun.ts });
    }
  }
  return out;
}

/** Self time (microseconds) inside [from, to] by kind, and by name for what is left as "other". */
export function selfTimes(events: TraceEvent[], from: number, to: number) {
  const inside = events
    .filter((e) => e.ts < to && e.ts + (e.dur ?? 0) > from)
    .sort((a, b) => a.ts - b.ts || (b.dur ?? 0) - (a.dur ?? 0));
  const byKind = new Map<Kind, number>();
  const other = new Map<string, number>();
  interface Open {
    e: TraceEvent;
    kind: Kind;
    end: number;
    children: number;
  }
  const stack: Open[] = [];
  const close = (entry: Open) => {
    const spent = Math.max(0, Math.min(entry.end, to) - Math.max(entry.e.ts, from) - entry.children);
    byKind.set(entry.kind, (byKind.get(entry.kind) ?? 0) + spent);
    if (entry.kind === 'other') other.set(entry.e.name, (other.get(entry.e.name) ?? 0) + spent);
  };
  for (const e of inside) {
    const end = e.ts + (e.dur ?? 0);
    while (stack.length > 0 && stack[stack.length - 1].end <= e.ts) close(stack.pop() as Open);
    const parent = stack[stack.length - 1];
    if (parent) parent.children += Math.min(end, to, parent.end) - Math.max(e.ts, from);
    stack.push({ e, kind: kindOf(e.name) ?? parent?.kind ?? 'other', end, children: 0 });
  }
  while (stack.length > 0) close(stack.pop() as Open);
  return { byKind, other };
}

function summariseTrace(events: TraceEvent[], frames: number): TraceSummary {
  const marker = (message: string) =>
    events.find((e) => e.name === 'TimeStamp' && e.args?.data?.message === message);
  const start = marker(MARK_START);
  const end = marker(MARK_END);
  if (!start || !end) throw new Error('the trace holds no marks around the pan');
  const perFrame = Object.fromEntries(KINDS.map((k) => [k, 0])) as Record<Kind, number>;
  let otherNames: Array<[string, number]> = [];
  let raster = 0;
  // The page's main thread is the one that wrote the marks; its raster workers share its process.
  for (const [key, list] of eventsByThread(events)) {
    if (key === `${start.pid}:${start.tid}`) {
      const { byKind, other } = selfTimes(list, start.ts, end.ts);
      for (const [kind, us] of byKind) perFrame[kind] = us / 1000 / frames;
      otherNames = [...other]
        .map(([name, us]): [string, number] => [name, us / 1000 / frames])
        .sort((a, b) => b[1] - a[1])
        .slice(0, 4);
    } else if (key.startsWith(`${start.pid}:`)) {
      for (const e of list) {
        if (e.name !== RASTER_TASK) continue;
        raster +=
          Math.max(0, Math.min(e.ts + (e.dur ?? 0), end.ts) - Math.max(e.ts, start.ts)) / 1000 / frames;
      }
    }
  }
  return { frames, wallMs: (end.ts - start.ts) / 1000, perFrame, rasterPerFrame: raster, otherNames };
}

export type Gesture = 'pan' | 'zoom';
const GESTURES: Gesture[] = ['pan', 'zoom'];

export interface TracedGesture {
  summary: TraceSummary;
  /** The traced frames as the page saw them, and the boxes in the document meanwhile. */
  frames: { median: number; p95: number; boxesMin: number; boxesMax: number };
}

/** One warmed-up, traced gesture of the page as it stands. */
export async function traceGesture(page: Page, view: ViewMarks, kind: Gesture): Promise<TracedGesture> {
  const drv = playwrightDriver(page);
  const wheel = (frames: number) =>
    drv.evaluate(wheelFrames, { target: view.viewport, kind, frames, boxClass: view.boxClass });
  await settle(drv, view);
  await wheel(WARMUP_FRAMES);
  await settle(drv, view);
  const cdp = await page.context().newCDPSession(page);
  try {
    let run: Awaited<ReturnType<typeof wheel>> | undefined;
    const events = await recordTrace(cdp, async () => {
      await page.evaluate((m) => console.timeStamp(m), MARK_START);
      run = await wheel(PAN_FRAMES);
      await page.evaluate((m) => console.timeStamp(m), MARK_END);
    });
    if (!run) throw new Error('the traced gesture returned no frames');
    await settle(drv, view);
    return {
      summary: summariseTrace(events, PAN_FRAMES),
      frames: {
        median: median(run.frames),
        p95: quantile(run.frames, 0.95),
        boxesMin: run.boxesMin,
        boxesMax: run.boxesMax,
      },
    };
  } finally {
    await cdp.detach();
  }
}

function table(title: string, ours: TraceSummary, peer: TraceSummary): string {
  const row = (label: string, a: number, b: number) =>
    `${label.padEnd(28)}${a.toFixed(2).padStart(10)}${b.toFixed(2).padStart(10)}`;
  const others = (s: TraceSummary) => s.otherNames.map(([n, v]) => `${n} ${v.toFixed(2)}`).join(', ');
  return [
    '',
    title,
    `${'main thread, ms per frame'.padEnd(28)}${'ours'.padStart(10)}${'peer'.padStart(10)}`,
    '-'.repeat(48),
    ...KINDS.map((k) => row(k, ours.perFrame[k], peer.perFrame[k])),
    row('main thread busy', busyPerFrame(ours), busyPerFrame(peer)),
    row('raster (raster threads)', ours.rasterPerFrame, peer.rasterPerFrame),
    row('wall time per frame', ours.wallMs / ours.frames, peer.wallMs / peer.frames),
    `largest "other" events: ours ${others(ours) || '-'}; peer ${others(peer) || '-'}`,
  ].join('\n');
}

export interface GestureTraces {
  ours: TraceSummary;
  peer: TraceSummary;
}

/** Traces one pan and one zoom of `tree` at our fit scale in both views and prints the breakdowns. */
export async function traceReport(
  browser: Browser,
  pages: ServedPages,
  tree: StressTree,
  files: TreeFiles,
): Promise<{ text: string; traces: Record<Gesture, GestureTraces> }> {
  const traces = {} as Record<Gesture, GestureTraces>;
  const texts: string[] = [];
  for (const kind of GESTURES) {
    // Each gesture starts from a freshly opened, fitted map, as the measured rounds do.
    const ours = await openOurs(browser, pages.oursUrl, tree, files.ours);
    const fitScale = await oursScale(ours.drv);
    let oursTrace: TraceSummary;
    try {
      oursTrace = (await traceGesture(ours.page, OURS, kind)).summary;
    } finally {
      await ours.page.context().close();
    }
    const peer = await openPeer(browser, pages.peerUrl, tree, files.peer, ours.viewport);
    let peerTrace: TraceSummary;
    try {
      await peerAt(peer.page, fitScale);
      peerTrace = (await traceGesture(peer.page, PEER, kind)).summary;
    } finally {
      await peer.page.context().close();
    }
    traces[kind] = { ours: oursTrace, peer: peerTrace };
    texts.push(
      table(
        `Trace of one ${PAN_FRAMES}-frame ${kind} of ${tree.size.toLocaleString('en-US')} topics at the fit scale ${fitScale.toFixed(3)} (headless Chromium)`,
        oursTrace,
        peerTrace,
      ),
    );
  }
  return { text: texts.join('\n'), traces };
}

/** The main thread's time by kind, summed over one frame. */
export function busyPerFrame(s: TraceSummary): number {
  return KINDS.reduce((sum, k) => sum + s.perFrame[k], 0);
}

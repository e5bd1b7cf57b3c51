// A Chromium performance trace of one open, from the file's arrival to the settled map's last change: the
// main thread's self time by kind of work, the tasks that took longest with their split, and, from a sampling
// profile taken at the same time, the script functions that took longest (self and inclusive). Function
// names are those of the served build, so a page built without minifying names its own functions.
import type { Browser, CDPSession } from 'playwright-core';
import { oursBeforeOpen, openThroughChooser, peerBeforeOpen, type ReadyPage, type Rect } from './chromium';
import { OURS, PEER, settle } from './rounds.mjs';
import { KINDS, eventsByThread, recordTrace, selfTimes, type Kind, type TraceEvent } from './trace';
import type { StressTree } from './stressTrees';

const MARK = 'bench-open-start';
/** Tasks shorter than this are left out of the task list. */
const TASK_MIN_MS = 4;
const TOP_FUNCTIONS = 14;
const TOP_TASKS = 12;
const TASK_FUNCTIONS = 4;
const SAMPLING_US = 200;

export interface OpenTask {
  /** Milliseconds after the file's arrival. */
  at: number;
  ms: number;
  byKind: Partial<Record<Kind, number>>;
  /** The task's script functions with the most self time. */
  functions: Array<[string, number]>;
}

export interface OpenTraceSummary {
  wallMs: number;
  /** The main thread's own running time over the tasks of the open, which others' load on the machine barely moves. */
  threadMs: number;
  byKind: Record<Kind, number>;
  tasks: OpenTask[];
  /** [function, ms] by self time and by inclusive time. */
  selfFunctions: Array<[string, number]>;
  inclusiveFunctions: Array<[string, number]>;
}

interface ProfileNode {
  id: number;
  parent?: number;
  callFrame: { functionName: string; url: string; lineNumber: number };
  children?: number[];
}

interface Profile {
  nodes: ProfileNode[];
  startTime: number;
  samples: number[];
  timeDeltas: number[];
}

const toMs = (byKind: Map<Kind, number>) =>
  Object.fromEntries(KINDS.map((k) => [k, (byKind.get(k) ?? 0) / 1000])) as Record<Kind, number>;

function frameName(node: ProfileNode): string {
  const file = node.callFrame.url.split('/').pop() ?? '';
  return `${node.callFrame.functionName || '(anonymous)'} ${file}:${node.callFrame.lineNumber + 1}`;
}

/** Self and inclusive sampled time per function inside [from, to] (microseconds of the trace clock). */
function profileSplit(profile: Profile, from: number, to: number) {
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const parent = new Map<number, number>();
  for (const n of profile.nodes) for (const c of n.children ?? []) parent.set(c, n.id);
  const self = new Map<string, number>();
  const inclusive = new Map<string, number>();
  let t = profile.startTime;
  for (let i = 0; i < profile.samples.length; i++) {
    t += profile.timeDeltas[i];
    const next = i + 1 < profile.timeDeltas.length ? profile.timeDeltas[i + 1] : 0;
    if (t < from || t > to) continue;
    const node = byId.get(profile.samples[i]);
    if (!node) continue;
    const name = frameName(node);
    self.set(name, (self.get(name) ?? 0) + next);
    const seen = new Set<string>();
    for (let id: number | undefined = node.id; id !== undefined; id = parent.get(id)) {
      const n = byId.get(id);
      if (!n || n.callFrame.functionName === '(root)') continue;
      const f = frameName(n);
      if (seen.has(f)) continue;
      seen.add(f);
      inclusive.set(f, (inclusive.get(f) ?? 0) + next);
    }
  }
  const top = (m: Map<string, number>) =>
    [...m]
      .filter(([name]) => !/^\((program|idle|garbage collector)\)/.test(name))
      .map(([name, us]): [string, number] => [name, us / 1000])
      .sort((a, b) => b[1] - a[1])
      .slice(0, TOP_FUNCTIONS);
  return { self: top(self), inclusive: top(inclusive) };
}

async function traceOpen(
  ready: ReadyPage,
  file: string,
  settled: () => ReturnType<typeof settle>,
): Promise<OpenTraceSummary> {
  const { page, drv } = ready;
  const cdp: CDPSession = await page.context().newCDPSession(page);
  try {
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: SAMPLING_US });
    let marked = 0;
    let times = { fileAt: 0, settledAt: 0 };
    let profile: Profile | undefined;
    const events = await recordTrace(cdp, async () => {
      await cdp.send('Profiler.start');
      marked = await page.evaluate((m) => {
        console.timeStamp(m);
        return performance.now();
      }, MARK);
      times = await openThroughChooser(page, drv, file, settled);
      profile = ((await cdp.send('Profiler.stop')) as unknown as { profile: Profile }).profile;
    });
    return summariseOpen(events, profile, marked, times);
  } finally {
    await cdp.detach();
  }
}

function summariseOpen(
  events: TraceEvent[],
  profile: Profile | undefined,
  marked: number,
  times: { fileAt: number; settledAt: number },
): OpenTraceSummary {
  const mark = events.find((e) => e.name === 'TimeStamp' && e.args?.data?.message === MARK);
  if (!mark) throw new Error('the trace holds no mark before the open');
  const offset = mark.ts - marked * 1000;
  const from = offset + times.fileAt * 1000;
  const to = offset + times.settledAt * 1000;
  const main = eventsByThread(events).get(`${mark.pid}:${mark.tid}`) ?? [];
  const tasks = main
    .filter((e) => /RunTask$/.test(e.name) && e.ts < to && e.ts + (e.dur ?? 0) > from)
    .filter((e) => (e.dur ?? 0) / 1000 >= TASK_MIN_MS)
    .sort((a, b) => (b.dur ?? 0) - (a.dur ?? 0))
    .slice(0, TOP_TASKS)
    .sort((a, b) => a.ts - b.ts)
    .map((e): OpenTask => {
      const end = e.ts + (e.dur ?? 0);
      const byKind = toMs(selfTimes(main, e.ts, end).byKind);
      const shown = Object.fromEntries(Object.entries(byKind).filter(([, ms]) => ms >= 0.5));
      const functions = profile ? profileSplit(profile, e.ts, end).self.slice(0, TASK_FUNCTIONS) : [];
      return { at: (e.ts - from) / 1000, ms: (e.dur ?? 0) / 1000, byKind: shown, functions };
    });
  const split = profile ? profileSplit(profile, from, to) : { self: [], inclusive: [] };
  const threadMs =
    main
      .filter((e) => /RunTask$/.test(e.name) && e.ts >= from && e.ts < to)
      .reduce((sum, e) => sum + (e.tdur ?? 0), 0) / 1000;
  return {
    wallMs: times.settledAt - times.fileAt,
    threadMs,
    byKind: toMs(selfTimes(main, from, to).byKind),
    tasks,
    selfFunctions: split.self,
    inclusiveFunctions: split.inclusive,
  };
}

/** Traces one open of `file` in our page. */
export async function traceOursOpen(
  browser: Browser,
  url: string,
  tree: StressTree,
  file: string,
): Promise<OpenTraceSummary> {
  const ready = await oursBeforeOpen(browser, url);
  try {
    return await traceOpen(ready, file, () => settle(ready.drv, OURS, { activeTabTitle: tree.doc.title }));
  } finally {
    await ready.page.context().close();
  }
}

/** Traces one open of `file` in the peer view placed as our viewport. */
export async function tracePeerOpen(
  browser: Browser,
  url: string,
  tree: StressTree,
  file: string,
  viewport: Rect,
): Promise<OpenTraceSummary> {
  const ready = await peerBeforeOpen(browser, url, viewport);
  try {
    return await traceOpen(ready, file, () => settle(ready.drv, PEER, { atLeast: tree.size }));
  } finally {
    await ready.page.context().close();
  }
}

/** The split of one open of ours beside the peer's, as printed lines. */
export function openTraceTable(size: number, ours: OpenTraceSummary, peer: OpenTraceSummary): string {
  const row = (label: string, a: number, b: number) =>
    `${label.padEnd(34)}${a.toFixed(1).padStart(10)}${b.toFixed(1).padStart(10)}`;
  const busy = (s: OpenTraceSummary) => KINDS.reduce((sum, k) => sum + s.byKind[k], 0);
  const tasks = (s: OpenTraceSummary) =>
    s.tasks.map(
      (t) =>
        `    +${t.at.toFixed(0).padStart(5)} ms  ${t.ms.toFixed(1).padStart(6)} ms  ${Object.entries(t.byKind)
          .map(([k, ms]) => `${k} ${ms.toFixed(1)}`)
          .join(
            ', ',
          )}${t.functions.length > 0 ? `\n              ${t.functions.map(([n, ms]) => `${n} ${ms.toFixed(1)}`).join('; ')}` : ''}`,
    );
  const fns = (list: Array<[string, number]>) =>
    list.map(([name, ms]) => `    ${ms.toFixed(1).padStart(7)} ms  ${name}`);
  return [
    '',
    `Trace of one open of ${size.toLocaleString('en-US')} topics, file's arrival to the settled map (headless Chromium)`,
    `${'main thread, ms'.padEnd(34)}${'ours'.padStart(10)}${'peer'.padStart(10)}`,
    '-'.repeat(54),
    ...KINDS.map((k) => row(k, ours.byKind[k], peer.byKind[k])),
    row('main thread busy', busy(ours), busy(peer)),
    row('idle (waiting)', ours.wallMs - busy(ours), peer.wallMs - busy(peer)),
    row('main thread running (thread time)', ours.threadMs, peer.threadMs),
    row('file to settled map', ours.wallMs, peer.wallMs),
    '  ours, longest tasks (start after the file, length, split):',
    ...tasks(ours),
    '  peer, longest tasks:',
    ...tasks(peer),
    '  ours, script functions by self time:',
    ...fns(ours.selfFunctions),
    '  ours, script functions by inclusive time:',
    ...fns(ours.inclusiveFunctions),
  ].join('\n');
}

// Times computeLayout on documents of 1,000, 10,000 and 100,000 topics in several shapes, with estimated
// and with measured sizes, beside the published two-sided mind-map layout of @antv/hierarchy on the same
// trees and sizes. Prints tables; it asserts only that every layout is sound, never a time.
import { Worker } from 'node:worker_threads';
import { expect, test } from 'vitest';
import { computeLayout } from '../web/layout/computeLayout';
import type { LayoutResult, Size } from '../web/layout/layoutTypes';
import type { MapDocument } from '../web/model/types';
import { layoutShapes, stressShape } from './fixtures/layoutShapes';

const SIZES = [1_000, 10_000, 100_000];
const FRAME_MS = 1000 / 60;
const PEER_TIMEOUT_MS = 8_000;
const TIMED_OUT = `> ${PEER_TIMEOUT_MS / 1000} s`;
const SAMPLING = { warmupMs: 300, sampleMs: 600, minSamples: 5, maxSamples: 200 };

interface Timing {
  median: number;
  p95: number;
  samples: number;
}

function summarise(samples: number[]): Timing {
  const sorted = [...samples].sort((a, b) => a - b);
  const at = (q: number) => sorted[Math.min(sorted.length - 1, Math.ceil(q * sorted.length) - 1)];
  return { median: at(0.5), p95: at(0.95), samples: sorted.length };
}

function timeOurs(doc: MapDocument, measured: Map<string, Size> | undefined): Timing {
  let spent = 0;
  for (let warmups = 0; warmups < 3 && spent < SAMPLING.warmupMs; warmups++) {
    const start = performance.now();
    computeLayout(doc, measured);
    spent += performance.now() - start;
  }
  const samples: number[] = [];
  let sampled = 0;
  while (
    samples.length < SAMPLING.maxSamples &&
    (samples.length < SAMPLING.minSamples || sampled < SAMPLING.sampleMs)
  ) {
    const start = performance.now();
    computeLayout(doc, measured);
    const t = performance.now() - start;
    samples.push(t);
    sampled += t;
  }
  return summarise(samples);
}

interface PeerTiming {
  layout: Timing | string;
  withInput: Timing | string;
}

/** Every tree top, in document order after the main root: the peer lays out each tree on its own. */
function treeTops(doc: MapDocument): string[] {
  const floating = Object.keys(doc.nodes).filter(
    (id) => id !== doc.rootId && doc.nodes[id].parentId === null,
  );
  return [doc.rootId, ...floating];
}

function timePeer(doc: MapDocument, layout: LayoutResult): Promise<PeerTiming> {
  const worker = new Worker(new URL('./fixtures/layoutPeerWorker.mjs', import.meta.url), {
    workerData: { nodes: doc.nodes, sizes: layout.measurements, tops: treeTops(doc), ...SAMPLING },
  });
  const timing: PeerTiming = { layout: TIMED_OUT, withInput: TIMED_OUT };
  return new Promise((resolve) => {
    const finish = () => {
      clearTimeout(timer);
      void worker.terminate();
      resolve(timing);
    };
    const timer = setTimeout(finish, PEER_TIMEOUT_MS);
    worker.on('message', (reply: { kind: string; samples?: number[]; error?: string }) => {
      if (reply.kind === 'error') {
        const failure = `fails: ${reply.error ?? 'unknown'}`;
        if (timing.layout === TIMED_OUT) timing.layout = failure;
        timing.withInput = failure;
        finish();
      } else if (reply.kind === 'layout' && reply.samples) {
        timing.layout = summarise(reply.samples);
      } else if (reply.samples) {
        timing.withInput = summarise(reply.samples);
        finish();
      }
    });
    worker.once('error', (error) => {
      timing.layout = timing.withInput = `fails: ${String(error)}`;
      finish();
    });
  });
}

/** Measured sizes that differ from the estimates, as the page's would. */
function measuredFor(layout: LayoutResult): Map<string, Size> {
  const measured = new Map<string, Size>();
  let i = 0;
  for (const [id, size] of layout.measurements) {
    measured.set(id, { width: size.width + (i % 7) - 3, height: size.height + (i % 3) });
    i++;
  }
  return measured;
}

function checkSound(doc: MapDocument, layout: LayoutResult): void {
  for (const value of Object.values(layout.bbox)) expect(Number.isFinite(value)).toBe(true);
  for (const { x, y } of layout.positions.values()) {
    if (!Number.isFinite(x) || !Number.isFinite(y)) throw new Error('non-finite position');
  }
  expect(layout.positions.has(doc.rootId)).toBe(true);
}

const ms = (t: number) => (t < 10 ? t.toFixed(3) : t.toFixed(1));

test('computeLayout beside @antv/hierarchy mindmap', async () => {
  const rows: Record<string, string | number>[] = [];
  const medians = new Map<string, number>();
  for (const shape of layoutShapes) {
    for (const n of SIZES) {
      const doc = shape.build(n);
      const estimated = computeLayout(doc);
      checkSound(doc, estimated);
      if (n === SIZES[0]) expect(computeLayout(doc)).toEqual(estimated);
      if (shape.name === 'stress' || shape.name === 'chain' || shape.name === 'flat') {
        expect(estimated.positions.size).toBe(Object.keys(doc.nodes).length);
      }
      const measured = measuredFor(estimated);
      let slowPeer: PeerTiming | undefined;
      for (const [sizes, map] of [
        ['estimated', undefined],
        ['measured', measured],
      ] as const) {
        const layout = map === undefined ? estimated : computeLayout(doc, map);
        checkSound(doc, layout);
        const ours = timeOurs(doc, map);
        // The measured sizes differ by a few pixels only: a peer too slow with one set is too slow with both.
        const peer = slowPeer ?? (await timePeer(doc, layout));
        if (peer.layout === TIMED_OUT || peer.withInput === TIMED_OUT) slowPeer = peer;
        medians.set(`${shape.name}|${sizes}|${n}`, ours.median);
        const show = (t: Timing | string, pick: (t: Timing) => number) =>
          typeof t === 'string' ? t : ms(pick(t));
        const ratio = (t: Timing | string) =>
          typeof t === 'string' ? '-' : (ours.median / t.median).toFixed(2);
        rows.push({
          shape: shape.name,
          topics: Object.keys(doc.nodes).length,
          sizes,
          'ours median': ms(ours.median),
          'ours p95': ms(ours.p95),
          'peer median': show(peer.layout, (t) => t.median),
          'peer p95': show(peer.layout, (t) => t.p95),
          'ours / peer': ratio(peer.layout),
          'peer+input median': show(peer.withInput, (t) => t.median),
          'ours / peer+input': ratio(peer.withInput),
          runs: ours.samples,
        });
      }
    }
  }
  console.log(
    '\nLayout time per call in ms (median and 95th percentile after warm-up); peer+input also builds ' +
      "the peer's nested input from the document",
  );
  console.table(rows);

  const growth: Record<string, string>[] = [];
  for (const shape of layoutShapes) {
    for (const sizes of ['estimated', 'measured']) {
      const t = SIZES.map((n) => medians.get(`${shape.name}|${sizes}|${n}`) ?? NaN);
      growth.push({
        shape: shape.name,
        sizes,
        '10k / 1k': (t[1] / t[0]).toFixed(1),
        '100k / 10k': (t[2] / t[1]).toFixed(1),
      });
    }
  }
  console.log('\nGrowth of the median per tenfold (10 is linear)');
  console.table(growth);

  // What the engine itself charges for the two result maps that the layout must return, per size:
  // filling a Map of n fresh entries, twice. Its growth per tenfold bounds the layout's from below.
  const baseline: Record<string, string>[] = [];
  const fillTimes = SIZES.map((n) => {
    const ids = Array.from({ length: n }, (_, i) => `n_${(i * 2654435761) % 4294967296}`);
    const fill = () => {
      const positions = new Map<string, { x: number; y: number }>();
      const sizes = new Map<string, Size>();
      for (const id of ids) {
        positions.set(id, { x: 1, y: 2 });
        sizes.set(id, { width: 3, height: 4 });
      }
    };
    const samples: number[] = [];
    for (let i = 0; i < 25; i++) {
      const start = performance.now();
      fill();
      samples.push(performance.now() - start);
    }
    const t = summarise(samples.slice(5)).median;
    baseline.push({
      topics: String(n),
      'two maps median ms': ms(t),
      'us per topic': ((t * 1000) / n).toFixed(3),
    });
    return t;
  });
  console.log('\nBaseline: filling two Maps of n entries, as the result does');
  console.table(baseline);
  console.log(
    `Baseline growth per tenfold: ${(fillTimes[1] / fillTimes[0]).toFixed(1)}, ${(fillTimes[2] / fillTimes[1]).toFixed(1)}`,
  );

  const stress5001 = stressShape(5000);
  const frame = timeOurs(stress5001, undefined);
  const frameMeasured = timeOurs(stress5001, measuredFor(computeLayout(stress5001)));
  console.log(
    `\nStress document of ${Object.keys(stress5001.nodes).length} topics: median ${ms(frame.median)} ms, ` +
      `p95 ${ms(frame.p95)} ms estimated; median ${ms(frameMeasured.median)} ms, p95 ${ms(frameMeasured.p95)} ms ` +
      `measured; one 60 Hz frame is ${ms(FRAME_MS)} ms`,
  );
});

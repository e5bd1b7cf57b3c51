// Times computeLayout on documents of 1,000, 10,000 and 100,000 topics in several shapes, with estimated
// and with measured sizes, beside the published two-sided mind-map layout of @antv/hierarchy on the same
// trees and sizes. Prints tables; it asserts only that every layout is sound, never a time.
import { Worker } from 'node:worker_threads';
import { expect, test } from 'vitest';
import { computeLayout } from '../web/layout/computeLayout';
import { buildLayoutInput, NO_NODE } from '../web/layout/layoutInput';
import { LayoutScratch } from '../web/layout/layoutScratch';
import type { LayoutResult, Size } from '../web/layout/layoutTypes';
import type { MapDocument } from '../web/model/types';
import { layoutShapes, stressShape } from './fixtures/layoutShapes';

const SIZES = [1_000, 10_000, 100_000];
const FRAME_MS = 1000 / 60;
const PEER_TIMEOUT_MS = 8_000;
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

/** The peer's input: every tree top with the topics our layout lays out below it, and the same sizes. */
function peerInput(doc: MapDocument, layout: LayoutResult) {
  const input = buildLayoutInput(doc, layout.measurements, new LayoutScratch());
  const { count, rootIndex } = input;
  const { childStart, childList, collapsed, parentIsNull, width, height, side } = input.scratch;
  const tops = [rootIndex];
  for (let i = 0; i < count; i++) if (i !== rootIndex && parentIsNull[i] === 1) tops.push(i);
  const start = new Int32Array(count + 1);
  const list: number[] = [];
  for (let i = 0; i < count; i++) {
    start[i] = list.length;
    const isTop = i === rootIndex || parentIsNull[i] === 1;
    if (collapsed[i] === 1 && !isTop) continue;
    for (let k = childStart[i]; k < childStart[i + 1]; k++)
      if (childList[k] !== NO_NODE) list.push(childList[k]);
  }
  start[count] = list.length;
  return {
    childStart: start,
    childList: Int32Array.from(list),
    width: width.slice(0, count),
    height: height.slice(0, count),
    side: side.slice(0, count),
    tops,
  };
}

function timePeer(doc: MapDocument, layout: LayoutResult): Promise<Timing | string> {
  const worker = new Worker(new URL('./fixtures/layoutPeerWorker.mjs', import.meta.url), {
    workerData: { ...peerInput(doc, layout), ...SAMPLING },
  });
  return new Promise((resolve) => {
    const timer = setTimeout(() => {
      void worker.terminate();
      resolve(`> ${PEER_TIMEOUT_MS / 1000} s`);
    }, PEER_TIMEOUT_MS);
    worker.once('message', (reply: { ok: boolean; samples?: number[]; error?: string }) => {
      clearTimeout(timer);
      void worker.terminate();
      resolve(reply.ok && reply.samples ? summarise(reply.samples) : `fails: ${reply.error ?? 'unknown'}`);
    });
    worker.once('error', (error) => {
      clearTimeout(timer);
      resolve(`fails: ${String(error)}`);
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
      let peerTimedOut = false;
      for (const [sizes, map] of [
        ['estimated', undefined],
        ['measured', measured],
      ] as const) {
        const layout = map === undefined ? estimated : computeLayout(doc, map);
        checkSound(doc, layout);
        const ours = timeOurs(doc, map);
        // The measured sizes differ by a few pixels only: a peer too slow with one set is too slow with both.
        const peer: Timing | string = peerTimedOut
          ? `> ${PEER_TIMEOUT_MS / 1000} s`
          : await timePeer(doc, layout);
        peerTimedOut = typeof peer === 'string' && peer.startsWith('>');
        medians.set(`${shape.name}|${sizes}|${n}`, ours.median);
        rows.push({
          shape: shape.name,
          topics: Object.keys(doc.nodes).length,
          sizes,
          'ours median ms': ms(ours.median),
          'ours p95 ms': ms(ours.p95),
          'peer median ms': typeof peer === 'string' ? peer : ms(peer.median),
          'peer p95 ms': typeof peer === 'string' ? '' : ms(peer.p95),
          'ours / peer': typeof peer === 'string' ? '-' : (ours.median / peer.median).toFixed(2),
          runs: ours.samples,
        });
      }
    }
  }
  console.log('\nLayout time per call (median and 95th percentile after warm-up)');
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

  const stress5001 = stressShape(5000);
  const frame = timeOurs(stress5001, undefined);
  const frameMeasured = timeOurs(stress5001, measuredFor(computeLayout(stress5001)));
  console.log(
    `\nStress document of ${Object.keys(stress5001.nodes).length} topics: median ${ms(frame.median)} ms, ` +
      `p95 ${ms(frame.p95)} ms estimated; median ${ms(frameMeasured.median)} ms, p95 ${ms(frameMeasured.p95)} ms ` +
      `measured; one 60 Hz frame is ${ms(FRAME_MS)} ms`,
  );
});

import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';
import { expect, test } from 'vitest';
import { measureFirstDelta, type FirstDeltaSample } from './ai/firstDelta';
import { parseNodeList } from '../web/ai/prompts/parseReply';
import { newAiNodeId } from '../web/model/ids';
import { emptyNodeMap } from '../web/model/nodeMap';
import { generateSample } from '../web/model/sample';
import { createDocStore } from '../web/model/store';
import type { MapNode } from '../web/model/types';

// An assistant reply of n topics, one per line as models write JSON lists, parsed and added in one
// undoable step through the store's action. Beside it, the floor: the least the same document work
// can cost, done by hand. It parses the same text with JSON.parse, draws the same fresh ids checked
// against a copy of the topic map, makes the same three frozen objects per topic, the parent's new
// children and the selection, and keeps its result alive until its size's next round as the store
// keeps ours; it records no history. The old floor (fixed short ids "n_0".."n_{n-1}", the same
// strings every round, and plain records dropped at once) is kept as a row for comparison with
// earlier figures. Growth per tenfold of n should stay linear (10; target at most 12). Sizes take
// turns within each round.
// Then, in Chromium, the time from the first streamed byte of a reply to the first drawn delta,
// beside a bare text node given the same bytes (bench/ai/firstDelta.ts).

/** The production page, as the desktop program ships it. */
async function buildPage(outDir: string): Promise<void> {
  // The test runner sets NODE_ENV to "test", which would bundle the development build of React.
  const env = process.env.NODE_ENV;
  process.env.NODE_ENV = 'production';
  try {
    await build({
      mode: 'production',
      configFile: fileURLToPath(new URL('../vite.config.ts', import.meta.url)),
      logLevel: 'warn',
      build: { outDir, emptyOutDir: true },
    });
  } finally {
    process.env.NODE_ENV = env;
  }
}

const SIZES = [200, 2_000, 20_000];
const ROUNDS = 15;

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

function timed(fn: () => void): number {
  const start = performance.now();
  fn();
  return performance.now() - start;
}

function reply(n: number): string {
  const lines = Array.from({ length: n }, (_, i) => `  "话题 ${i + 1}：一个简短的子节点"`);
  return `好的，以下是子节点：\n\`\`\`json\n[\n${lines.join(',\n')}\n]\n\`\`\``;
}

const FLOOR = 'floor: fresh ids, frozen topics, children, selection';
const OLD_FLOOR = 'old floor: fixed ids n_i, plain records';
const OPS = ['parseNodeList', 'aiAddChildren', 'parse + add', FLOOR, OLD_FLOOR, 'undo'] as const;
type Op = (typeof OPS)[number];

interface Subject {
  n: number;
  text: string;
  store: ReturnType<typeof createDocStore>;
  samples: Record<Op, number[]>;
  /** The floor's last result, alive until the next round as the store keeps our last step for redo. */
  floorResult: unknown;
}

function subject(n: number): Subject {
  const store = createDocStore(generateSample());
  // The first edit pays for freezing the document once; keep it out of the figures.
  store.getState().rename(store.getState().doc.rootId, 'warm-up');
  store.getState().undo();
  const samples = Object.fromEntries(OPS.map((op) => [op, [] as number[]])) as Record<Op, number[]>;
  return { n, text: reply(n), store, samples, floorResult: null };
}

function listOf(text: string): string[] {
  return JSON.parse(text.slice(text.indexOf('['), text.lastIndexOf(']') + 1)) as string[];
}

/** The floor: our document work by hand, with nothing recorded for undo. */
function floorAdd(text: string, nodes: Readonly<Record<string, MapNode>>, parentId: string): unknown {
  const now = Date.now();
  const copy = Object.assign(emptyNodeMap(), nodes);
  const ids = listOf(text).map((item) => {
    let id = newAiNodeId(Date.now());
    while (Object.hasOwn(copy, id)) id = newAiNodeId(Date.now());
    copy[id] = Object.freeze({
      id,
      parentId,
      text: item,
      children: Object.freeze<string[]>([]) as string[],
      meta: Object.freeze({ createdAt: now, updatedAt: now }),
    });
    return id;
  });
  const parent = nodes[parentId];
  copy[parentId] = Object.freeze({
    ...parent,
    children: Object.freeze(parent.children.concat(ids)) as string[],
  });
  return { nodes: Object.freeze(copy), selected: new Set(ids) };
}

function round(sub: Subject): void {
  const { text, store, samples } = sub;
  const rootId = store.getState().doc.rootId;
  let texts: string[] = [];
  const steps = store.getState().history.undo.length;
  const parse = timed(() => void (texts = parseNodeList(text)));
  const add = timed(() => void store.getState().aiAddChildren(rootId, texts));
  if (store.getState().doc.nodes[rootId].children.length < texts.length) throw new Error('topics not added');
  if (store.getState().history.undo.length !== steps + 1) throw new Error('not one undo step');
  samples.parseNodeList.push(parse);
  samples.aiAddChildren.push(add);
  samples['parse + add'].push(parse + add);
  samples.undo.push(timed(() => store.getState().undo()));
  const nodes = store.getState().doc.nodes;
  samples[FLOOR].push(timed(() => void (sub.floorResult = floorAdd(text, nodes, rootId))));
  samples[OLD_FLOOR].push(
    timed(() => {
      const list = listOf(text);
      const copy: Record<string, MapNode> = { ...nodes };
      list.forEach((item, i) => {
        const id = `n_${i}`;
        copy[id] = { id, parentId: rootId, text: item, children: [], meta: { createdAt: 0, updatedAt: 0 } };
      });
    }),
  );
}

test('assistant reply parsed and added in one step, against reply length', () => {
  const subjects = SIZES.map(subject);
  for (let i = 0; i < ROUNDS; i += 1) for (const sub of subjects) round(sub);

  const table: Record<string, Record<string, string>> = {};
  const growths: { from: number; to: number; growth: number; floor: number }[] = [];
  for (const op of OPS) {
    const line: Record<string, string> = {};
    subjects.forEach((sub, i) => {
      const value = median(sub.samples[op]);
      line[`${sub.n} ms`] = value.toFixed(3);
      if (i > 0) {
        const growth = value / median(subjects[i - 1].samples[op]);
        if (op === 'parse + add') {
          const floor = median(sub.samples[FLOOR]) / median(subjects[i - 1].samples[FLOOR]);
          growths.push({ from: subjects[i - 1].n, to: sub.n, growth, floor });
        }
        line[`×${subjects[i - 1].n}→${sub.n}`] = growth.toFixed(1);
      }
    });
    table[op] = line;
  }
  const ratio: Record<string, Record<string, string>> = {};
  for (const sub of subjects) {
    const ours = median(sub.samples['parse + add']);
    const line: Record<string, string> = {};
    for (const floor of [FLOOR, OLD_FLOOR] as const) {
      const ms = median(sub.samples[floor]);
      line[floor] = `${ours.toFixed(3)} ms vs ${ms.toFixed(3)} ms = ${(ours / ms).toFixed(2)}×`;
    }
    ratio[`${sub.n} lines`] = line;
  }
  console.log(`\nAssistant reply: medians of ${ROUNDS} interleaved rounds, milliseconds; growth per tenfold`);
  console.log('(linear = 10, target ≤ 12). "floor" does our document work by hand; "old floor" is the');
  console.log('earlier floor, with the same short ids every round and no freezing, for comparison.');
  console.table(table);
  console.log('parse + add against each floor:');
  console.table(ratio);
  for (const { from, to, growth, floor } of growths) {
    console.log(
      `Growth of parse + add from ${from} to ${to} lines: ${growth.toFixed(1)} (target ≤ 12); ` +
        `the floor's: ${floor.toFixed(1)}`,
    );
  }
  const worst = Math.max(...growths.map((g) => g.growth));
  console.log(`Largest growth of parse + add per tenfold: ${worst.toFixed(1)} (target ≤ 12)`);
});

const FIRST_DELTA_ROUNDS = 15;
const FRAME_MS = 1000 / 60;

test('first streamed byte to first drawn delta, in Chromium', async () => {
  const dir = await mkdtemp(join(tmpdir(), 'sorvia-ai-page-'));
  try {
    await buildPage(dir);
    const samples = await measureFirstDelta(dir, FIRST_DELTA_ROUNDS);
    const pick = (key: keyof FirstDeltaSample) => median(samples.map((s) => s[key]));
    const row = (ours: number, ref: number) => ({
      'popover ms': ours.toFixed(2),
      'bare text node ms': ref.toFixed(2),
      ratio: `${(ours / ref).toFixed(1)}×`,
    });
    console.log(`\nFirst streamed byte to first drawn delta: medians of ${samples.length} runs`);
    console.table({
      'to the change in the page': row(pick('oursCommit'), pick('refCommit')),
      'to the next frame': row(pick('oursFrame'), pick('refFrame')),
    });
    const frame = pick('oursFrame');
    console.log(
      `Popover to the next frame: ${frame.toFixed(2)} ms against one 60 Hz frame of ${FRAME_MS.toFixed(2)} ms ` +
        `(${(frame / FRAME_MS).toFixed(2)} of the frame)`,
    );
    expect(samples.every((s) => s.oursFrame >= s.oursCommit)).toBe(true);
  } finally {
    await rm(dir, { recursive: true, force: true });
  }
});

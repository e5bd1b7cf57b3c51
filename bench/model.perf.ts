import { test } from 'vitest';
import { createDocStore, type DocStore } from '../web/model/store';
import { generateStress } from '../web/model/stress';
import type { MapDocument } from '../web/model/types';

// Median time of the store's edits, undo and redo, and of the stress generator, for documents of
// growing size. Linear growth is a ratio of 10 per tenfold; the target is at most 12. The sizes
// take turns within every round, so a busy machine slows them all alike. An immutable edit of the
// topic map copies it once, so the plain copy of that map is printed beside the actions as the
// floor they cannot go below: its own growth is what the machine's memory makes of "linear".

const SIZES = [1_000, 10_000, 100_000];
const ROUNDS = 21;
const GENERATOR_RUNS = 7;

const OPS = [
  'generateStress',
  'rename',
  'addChild',
  'remove',
  'undo',
  'redo',
  'copy of the topic map',
] as const;
type Op = (typeof OPS)[number];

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

/** Topics two levels below a branch: each holds a small subtree, as a user would remove. */
function subtreeTops(doc: MapDocument): string[] {
  const root = doc.nodes[doc.rootId];
  return root.children.flatMap((b) => doc.nodes[b].children).flatMap((c) => doc.nodes[c].children);
}

interface Subject {
  size: number;
  store: DocStore;
  ids: string[];
  tops: string[];
  samples: Record<Op, number[]>;
}

function subject(size: number): Subject {
  const doc = generateStress(size);
  const store = createDocStore(doc);
  // The first edit pays for freezing the whole document once; keep it out of the figures.
  store.getState().rename(doc.rootId, 'warm-up');
  store.getState().undo();
  const samples = Object.fromEntries(OPS.map((op) => [op, [] as number[]])) as Record<Op, number[]>;
  return { size, store, ids: Object.keys(doc.nodes), tops: subtreeTops(doc), samples };
}

function round(subjectOf: Subject, index: number): void {
  const { store, ids, tops, samples } = subjectOf;
  const s = () => store.getState();
  const topic = ids[(index * 7919) % ids.length];
  const edits: [Op, () => void][] = [
    ['rename', () => s().rename(topic, `renamed ${index}`)],
    ['addChild', () => s().addChild(topic)],
    ['remove', () => s().remove(tops[(index * 31) % tops.length])],
  ];
  const nodes = s().doc.nodes;
  samples['copy of the topic map'].push(timed(() => void { ...nodes }));
  for (const [op, edit] of edits) {
    samples[op].push(timed(edit));
    samples.undo.push(timed(() => s().undo()));
    samples.redo.push(timed(() => s().redo()));
    // Back to the original document, so every round edits the same size.
    s().undo();
  }
}

test('model edits, undo, redo and the stress generator against document size', () => {
  const subjects = SIZES.map(subject);
  for (let run = 0; run < GENERATOR_RUNS; run += 1) {
    for (const sub of subjects) sub.samples.generateStress.push(timed(() => void generateStress(sub.size)));
  }
  for (let i = 0; i < ROUNDS; i += 1) for (const sub of subjects) round(sub, i);

  const table: Record<string, Record<string, string>> = {};
  let worst = 0;
  for (const op of OPS) {
    const line: Record<string, string> = {};
    subjects.forEach((sub, i) => {
      const value = median(sub.samples[op]);
      line[`${sub.size} ms`] = value.toFixed(3);
      if (i > 0) {
        const ratio = value / median(subjects[i - 1].samples[op]);
        if (op !== 'copy of the topic map') worst = Math.max(worst, ratio);
        line[`×${subjects[i - 1].size}→${sub.size}`] = ratio.toFixed(1);
      }
    });
    table[op] = line;
  }
  console.log('\nModel: median milliseconds per operation; growth per tenfold (linear = 10, target ≤ 12)');
  console.table(table);
  console.log(`Largest growth ratio of an action: ${worst.toFixed(1)}`);
});

import { serializeDocument } from '../../web/model/documentJson';
import { generateStress } from '../../web/model/stress';
import type { MapDocument } from '../../web/model/types';
import { createAutosaveController, type AutosaveStore } from '../../web/storage/autosave/autosaveController';
import type { PageStorage } from '../../web/storage/local/pageStorage';
import { createRecentFiles } from '../../web/storage/recent/recentFiles';
import { createSnapshotStore } from '../../web/storage/snapshots/snapshotStore';
import { FLOOR, SAVE, UNCHANGED, type Op, type StorageBench, type SubjectResult } from './storageBenchOps';

// Small documents repeat each operation, so that one measured run is long beside the protocol's own
// task around it; the report divides by the repeat.
const REPEAT_BUDGET_TOPICS = 10_000;

/** In memory, like for like at every size: a 100,000-topic record is larger than the origin's quota. */
class MapStorage implements PageStorage {
  readonly items = new Map<string, string>();
  writes = 0;
  getItem = (key: string) => this.items.get(key) ?? null;
  setItem = (key: string, value: string) => {
    this.writes += 1;
    this.items.set(key, value);
  };
  removeItem = (key: string) => void this.items.delete(key);
  keys = () => [...this.items.keys()];
}

function changingStore(doc: MapDocument) {
  let state = { doc };
  const listeners = new Set<(s: typeof state, p: typeof state) => void>();
  const store: AutosaveStore = {
    getState: () => state,
    subscribe: (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
  // An edit as the store makes one: a new document object, most of it shared.
  const edit = () => {
    const previous = state;
    state = { doc: { ...state.doc, meta: { ...state.doc.meta, updatedAt: Date.now() } } };
    for (const listener of listeners) listener(state, previous);
  };
  return { store, edit };
}

function subject(size: number) {
  const storage = new MapStorage();
  const { store, edit } = changingStore(generateStress(size));
  const autosave = createAutosaveController({ store, storage, intervalMs: 0 });
  autosave.start();
  // The page's own encoder: its worker, as the editor uses it.
  const snapshots = createSnapshotStore({ storage });
  const recent = createRecentFiles({ storage });
  const repeat = Math.max(1, Math.round(REPEAT_BUDGET_TOPICS / size));
  let unchangedWrites = 0;
  let snapshotOf = store.getState().doc;
  let recordOf = snapshotOf;
  const copy = () => ({ ...store.getState().doc });
  const snapshot = (doc: MapDocument) => snapshots.takeSnapshot((snapshotOf = doc), 'manual');
  const record = (doc: MapDocument) => recent.recordRecent((recordOf = doc), 'stress.qvplan', 'save');

  // A copy of the document each time, so that no operation reuses the text another one made.
  const once: Record<Op, () => unknown> = {
    [FLOOR]: () => JSON.stringify(store.getState().doc),
    'autosave write': () => {
      edit();
      autosave.flush();
    },
    [UNCHANGED]: () => {
      const before = storage.writes;
      autosave.flush();
      unchangedWrites += storage.writes - before;
    },
    snapshot: () => snapshot(copy()),
    'recent record': () => record(copy()),
    [SAVE]: () => {
      const saved = copy();
      return Promise.all([record(saved), snapshot(saved)]);
    },
  };

  const run = async (op: Op) => {
    const start = performance.now();
    for (let i = 0; i < repeat; i += 1) await once[op]();
    return (performance.now() - start) / repeat;
  };

  const result = async (): Promise<SubjectResult> => {
    const [newest] = await snapshots.listSnapshots(snapshotOf.id);
    const restored = newest ? await snapshots.loadSnapshotDocument(snapshotOf.id, newest.id) : null;
    const entry = recent.listRecent()[0];
    const sound =
      restored !== null &&
      serializeDocument(restored) === serializeDocument(snapshotOf) &&
      entry?.id === recordOf.id &&
      entry.size === new TextEncoder().encode(serializeDocument(recordOf)).length &&
      entry.nodeCount === Object.keys(recordOf.nodes).length;
    return { size, repeat, unchangedWrites, sound };
  };
  const reset = () => void (unchangedWrites = 0);
  return { run, reset, result };
}

let subjects: ReturnType<typeof subject>[] = [];

const bench: StorageBench = {
  prepare(sizes) {
    subjects = sizes.map(subject);
    return Promise.all(subjects.map((sub) => sub.result()));
  },
  run: (index, op) => subjects[index].run(op),
  reset() {
    for (const sub of subjects) sub.reset();
  },
  results: () => Promise.all(subjects.map((sub) => sub.result())),
};

window.storageBench = bench;

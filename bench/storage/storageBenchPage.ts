import { serializeDocument } from '../../web/model/documentJson';
import { generateStress } from '../../web/model/stress';
import type { MapDocument } from '../../web/model/types';
import { createAutosaveController, type AutosaveStore } from '../../web/storage/autosave/autosaveController';
import type { PageStorage } from '../../web/storage/local/pageStorage';
import { encodeUtf8 } from '../../web/storage/local/utf8';
import { createRecentFiles } from '../../web/storage/recent/recentFiles';
import { bytesToBase64, gzipSnapshotBytes } from '../../web/storage/snapshots/snapshotPayload';
import { createSnapshotStore } from '../../web/storage/snapshots/snapshotStore';
import {
  FLOOR,
  SAVE,
  OPS,
  UNCHANGED,
  type Samples,
  type StorageBench,
  type SubjectResult,
} from './storageBenchOps';

// The page's timer is coarse (0.1 ms without cross-origin isolation): small documents repeat each
// operation and report the time of one.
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
  const snapshots = createSnapshotStore({ storage });
  const recent = createRecentFiles({ storage });
  const samples = Object.fromEntries(OPS.map((op) => [op, [] as number[]])) as Samples;
  const repeat = Math.max(1, Math.round(REPEAT_BUDGET_TOPICS / size));
  let unchangedWrites = 0;
  let recorded = store.getState().doc;

  const time = (op: keyof Samples, fn: () => void) => {
    const start = performance.now();
    for (let i = 0; i < repeat; i += 1) fn();
    samples[op].push((performance.now() - start) / repeat);
  };

  const round = () => {
    edit();
    const doc = store.getState().doc;
    recorded = doc;
    time(FLOOR, () => void JSON.stringify(doc));
    time('autosave write', () => {
      edit();
      autosave.flush();
    });
    const before = storage.writes;
    time(UNCHANGED, () => void autosave.flush());
    unchangedWrites += storage.writes - before;
    // A copy of the document each time, so that no operation reuses the text another one made.
    time('snapshot', () => void snapshots.takeSnapshot({ ...doc }, 'manual'));
    time('recent record', () => recent.recordRecent({ ...doc }, 'stress.qvplan', 'save'));
    time(SAVE, () => {
      const saved = { ...doc };
      recent.recordRecent(saved, 'stress.qvplan', 'save');
      snapshots.takeSnapshot(saved, 'manual');
    });
    let text = '';
    let bytes: Uint8Array = new Uint8Array();
    let gz: Uint8Array = new Uint8Array();
    time('serializeDocument', () => void (text = serializeDocument(doc)));
    time('UTF-8 encode', () => void (bytes = encodeUtf8(text)));
    time('gzip level 6', () => void (gz = gzipSnapshotBytes(bytes, Date.now())));
    time('base64', () => void bytesToBase64(gz));
  };

  const result = (): SubjectResult => {
    const doc = recorded;
    const [newest] = snapshots.listSnapshots(doc.id);
    const restored = newest ? snapshots.loadSnapshotDocument(doc.id, newest.id) : null;
    const entry = recent.listRecent()[0];
    const sound =
      restored !== null &&
      serializeDocument(restored) === serializeDocument(doc) &&
      entry?.id === doc.id &&
      entry.nodeCount === Object.keys(doc.nodes).length;
    return { size, samples, unchangedWrites, sound };
  };
  const reset = () => {
    for (const list of Object.values(samples)) list.length = 0;
    unchangedWrites = 0;
  };
  return { round, reset, result };
}

let subjects: ReturnType<typeof subject>[] = [];

const bench: StorageBench = {
  prepare(sizes) {
    subjects = sizes.map(subject);
  },
  round() {
    for (const sub of subjects) sub.round();
  },
  reset() {
    for (const sub of subjects) sub.reset();
  },
  results: () => subjects.map((sub) => sub.result()),
};

window.storageBench = bench;

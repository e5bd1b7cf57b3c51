// Whole compressed copies of a document, up to 20 per document, under one key per document id.
import { newSnapshotId } from '../../model/ids';
import type { MapDocument } from '../../model/types';
import {
  isRecord,
  pageLocalStorage,
  readStoredText,
  recordTexts,
  type PageStorage,
} from '../local/pageStorage';
import { isKnownTime } from '../recent/recentText';
import { compactJson, documentEncoder, type DocumentEncoder } from './documentEncoder';
import { decodeSnapshotPayload, encodeSnapshotPayload, type EncodedPayload } from './snapshotPayload';

export const SNAPSHOT_KEY_PREFIX = 'qv_plan:snap:';
export const MAX_SNAPSHOTS = 20;

export type SnapshotReason = 'manual' | 'open' | 'pre-restore';

export interface Snapshot {
  id: string;
  docId: string;
  /** Milliseconds since the epoch as taken; a stored snapshot may hold anything, and then shows no age. */
  savedAt: unknown;
  /** A `SnapshotReason`; a stored value may be one this version does not know. */
  reason: string;
  title: string;
  nodeCount: number;
  sizeBytes: number;
  payload: string;
}

export type SnapshotInfo = Omit<Snapshot, 'payload'>;

export function snapshotKey(docId: string): string {
  return SNAPSHOT_KEY_PREFIX + docId;
}

/**
 * Rows of another shape cannot be listed or restored; the next snapshot drops them. The time is not
 * checked: a snapshot without one can still be restored.
 */
function isSnapshot(value: unknown): value is Snapshot {
  return (
    isRecord(value) &&
    typeof value.id === 'string' &&
    typeof value.reason === 'string' &&
    (value.title === undefined || typeof value.title === 'string') &&
    typeof value.nodeCount === 'number' &&
    typeof value.sizeBytes === 'number' &&
    typeof value.payload === 'string'
  );
}

function infoOf({ payload: _payload, ...info }: Snapshot): SnapshotInfo {
  return { ...info, title: info.title ?? '' };
}

/** A snapshot without a known time belongs to no day. */
function localDay(time: unknown): number {
  if (!isKnownTime(time)) return Number.NaN;
  const day = new Date(time);
  day.setHours(0, 0, 0, 0);
  return day.getTime();
}

/** One "manual" and one "open" snapshot per document and local day: the newest. */
const ONE_PER_DAY: ReadonlySet<string> = new Set<SnapshotReason>(['manual', 'open']);

/** Snapshots without a known time sort after all others. */
const sortTime = (snapshot: Snapshot) =>
  isKnownTime(snapshot.savedAt) ? snapshot.savedAt : -Number.MAX_VALUE;
const newestFirst = (a: Snapshot, b: Snapshot) => sortTime(b) - sortTime(a);

export interface SnapshotStoreOptions {
  storage?: PageStorage;
  now?: () => number;
  newId?: () => string;
  encoder?: DocumentEncoder;
}

export function createSnapshotStore({
  storage = pageLocalStorage,
  now = Date.now,
  newId = newSnapshotId,
  encoder = documentEncoder,
}: SnapshotStoreOptions = {}) {
  // Snapshots are stored in the order they were asked for, however long each one's encoding takes, so the
  // newest of a day is the one kept.
  let written: Promise<unknown> = Promise.resolve();
  // The list last read or written and its stored text: while the storage holds that very text, it is not
  // read again, and its rows are not written out again. Another window's write is another text.
  let known: { docId: string; text: string; list: readonly unknown[] } | null = null;
  const rowTexts = recordTexts();

  function knownList(docId: string): readonly unknown[] {
    const text = readStoredText(storage, snapshotKey(docId));
    if (text === null) return [];
    if (known?.docId === docId && known.text === text) return known.list;
    let value: unknown;
    try {
      value = JSON.parse(text);
    } catch {
      return [];
    }
    if (!Array.isArray(value)) return [];
    known = { docId, text, list: value };
    return value;
  }

  /**
   * The stored list as it stands: empty when missing, not JSON or not a list. A copy the caller may change:
   * the rows' texts kept for writing belong to the stored objects.
   */
  function loadSnapshots(docId: string): unknown[] {
    return knownList(docId).map((row) => (isRecord(row) ? { ...row } : row));
  }

  /** Throws when the storage refuses the list; the stored one then stays as it was. */
  function writeSnapshots(docId: string, list: readonly unknown[]): void {
    if (list.length === 0) {
      storage.removeItem(snapshotKey(docId));
      if (known?.docId === docId) known = null;
      return;
    }
    // The text JSON.stringify gives the list, from the rows' own texts.
    const text = `[${list.map(rowTexts.of).join(',')}]`;
    storage.setItem(snapshotKey(docId), text);
    known = { docId, text, list: [...list] };
  }

  function storeSnapshots(docId: string, list: readonly unknown[]): boolean {
    try {
      writeSnapshots(docId, list);
      return true;
    } catch (error) {
      console.warn('[snapshots] write failed', error);
      return false;
    }
  }

  /** Throws when the list could not be stored; nothing stored changes then. */
  function storeSnapshot(
    doc: MapDocument,
    reason: SnapshotReason,
    savedAt: number,
    { payload, sizeBytes }: EncodedPayload,
  ): SnapshotInfo {
    const snapshot: Snapshot = {
      id: newId(),
      docId: doc.id,
      savedAt,
      reason,
      title: typeof doc.title === 'string' ? doc.title : '',
      nodeCount: Object.keys(doc.nodes).length,
      sizeBytes,
      payload,
    };
    // Base64 needs no escaping in JSON: the payload, the bulk of the row, is not scanned again.
    const info = infoOf(snapshot);
    rowTexts.set(snapshot, `${JSON.stringify(info).slice(0, -1)},"payload":"${payload}"}`);
    let stored = knownList(doc.id).filter(isSnapshot);
    if (ONE_PER_DAY.has(reason)) {
      const day = localDay(savedAt);
      stored = stored.filter((other) => other.reason !== reason || localDay(other.savedAt) !== day);
    }
    // A stable sort: the new snapshot stays ahead of any taken in the same millisecond.
    writeSnapshots(doc.id, [snapshot, ...stored].sort(newestFirst).slice(0, MAX_SNAPSHOTS));
    return info;
  }

  /**
   * At once, in the page: for the copy a restore must have stored before it goes on. Throws when the
   * snapshot could not be made or stored; nothing stored changes then.
   */
  function takeSnapshotOrThrow(doc: MapDocument, reason: SnapshotReason): SnapshotInfo {
    const savedAt = now();
    return storeSnapshot(doc, reason, savedAt, encodeSnapshotPayload(doc, savedAt));
  }

  /**
   * Of the document as it is now, stored once its payload is made. Never rejects into a flow: a failure
   * is logged and gives null.
   */
  function takeSnapshot(doc: MapDocument, reason: SnapshotReason): Promise<SnapshotInfo | null> {
    let encoded: Promise<EncodedPayload>;
    const savedAt = now();
    try {
      encoded = encoder.snapshotPayload(compactJson(doc), savedAt);
    } catch (error) {
      encoded = Promise.reject(error);
    }
    // Handled below once the earlier snapshots are stored; until then it must not count as unhandled.
    encoded.catch(() => {});
    const taken = written
      .then(() => encoded)
      .then((payload) => storeSnapshot(doc, reason, savedAt, payload))
      .catch((error: unknown) => {
        console.warn('[snapshots] write failed', error);
        return null;
      });
    written = taken;
    return taken;
  }

  function listSnapshots(docId: string): SnapshotInfo[] {
    return knownList(docId).filter(isSnapshot).sort(newestFirst).map(infoOf);
  }

  function loadSnapshotDocument(docId: string, snapshotId: string): MapDocument | null {
    const snapshot = knownList(docId)
      .filter(isSnapshot)
      .find((candidate) => candidate.id === snapshotId);
    if (!snapshot) return null;
    try {
      return decodeSnapshotPayload(snapshot.payload);
    } catch (error) {
      console.warn('[snapshots] load failed', error);
      return null;
    }
  }

  function deleteSnapshot(docId: string, snapshotId: string): boolean {
    const rest = knownList(docId).filter((entry) => !(isRecord(entry) && entry.id === snapshotId));
    return storeSnapshots(docId, rest);
  }

  function clearSnapshots(docId: string): boolean {
    return storeSnapshots(docId, []);
  }

  return {
    loadSnapshots,
    storeSnapshots,
    takeSnapshot,
    takeSnapshotOrThrow,
    listSnapshots,
    loadSnapshotDocument,
    deleteSnapshot,
    clearSnapshots,
  };
}

export type SnapshotStore = ReturnType<typeof createSnapshotStore>;

/** The page's snapshots, in the web view's local storage. */
export const snapshotStore: SnapshotStore = createSnapshotStore();

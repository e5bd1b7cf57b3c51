// Whole compressed copies of a document, up to 20 per document, in one list per document id kept where the
// host keeps them (`snapshotLists.ts`).
import { newSnapshotId } from '../../model/ids';
import type { MapDocument } from '../../model/types';
import { isRecord, recordTexts, type PageStorage } from '../local/pageStorage';
import { hostPictureKeeper } from '../pictures/hostPictures';
import { readPictureRows, type PictureRow } from '../pictures/documentPictures';
import type { PictureKeeper } from '../pictures/pictureKeeper';
import { isKnownTime } from '../recent/recentText';
import { compactJson, documentEncoder, type DocumentEncoder } from './documentEncoder';
import { isQuotaError, StorageFullError } from './makeRoom';
import { decodeSnapshotPayload, encodeSnapshotPayload, type EncodedPayload } from './snapshotPayload';
import { hostSnapshotLists, pageSnapshotLists, type SnapshotLists } from './snapshotLists';

export { SNAPSHOT_KEY_PREFIX, snapshotKey } from './snapshotLists';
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
  /** The pictures the shell keeps for the payload, whose topics it leaves without one. */
  pictures?: unknown;
}

export type SnapshotInfo = Omit<Snapshot, 'payload' | 'pictures'>;

/**
 * Why a document's latest snapshot was not kept: in a browser, a copy larger than all the room the
 * storage has, or a storage full of what is not snapshots; otherwise the failure's own text.
 */
export type SnapshotTrouble = { kind: 'tooLarge' } | { kind: 'full' } | { kind: 'failed'; error: string };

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

function infoOf({ payload: _payload, pictures: _pictures, ...info }: Snapshot): SnapshotInfo {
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
  /** Where the lists are kept; the page's storage given here, else the host's own place. */
  lists?: SnapshotLists;
  storage?: PageStorage;
  now?: () => number;
  newId?: () => string;
  encoder?: DocumentEncoder;
  /** Keeps the pictures apart from the lists; by default the host's (the desktop shell's), none in a browser. */
  pictures?: PictureKeeper | null;
}

/** The snapshot's document as stored, and the pictures it names. */
interface Stored {
  doc: MapDocument;
  pictures: PictureRow[];
}

export function createSnapshotStore({
  lists: givenLists,
  storage,
  now = Date.now,
  newId = newSnapshotId,
  encoder = documentEncoder,
  pictures: givenPictures,
}: SnapshotStoreOptions = {}) {
  // Chosen at first use: the desktop's bridge is there before any page script runs.
  let chosenLists = givenLists ?? (storage ? pageSnapshotLists(storage) : null);
  const lists = () => (chosenLists ??= hostSnapshotLists());
  const keeper = () => (givenPictures === undefined ? hostPictureKeeper() : givenPictures);
  // A snapshot adds its structure and the pictures not already kept, not the whole map again.
  const stored = (doc: MapDocument): Promise<Stored> | Stored => {
    const pictures = keeper();
    if (!pictures) return { doc, pictures: [] };
    return pictures.keep(doc).then((slim) => ({ doc: slim.doc, pictures: slim.pictures }));
  };
  // Every read and change of the lists runs in the order asked for, however long a snapshot's encoding
  // takes: the newest of a day is the one kept, and the dialog lists what the flows stored before.
  let queue: Promise<unknown> = Promise.resolve();
  function inOrder<T>(job: () => Promise<T>): Promise<T> {
    const run = queue.then(job);
    queue = run.catch(() => {});
    return run;
  }
  // The list last read or written and its stored text: while the store holds that very text, it is not
  // parsed again, and its rows are not written out again. Another window's write is another text.
  let known: { docId: string; text: string; list: readonly unknown[] } | null = null;
  const rowTexts = recordTexts();
  // Documents whose latest snapshot could not be kept, so the dialog does not say it was.
  const troubles = new Map<string, SnapshotTrouble>();

  async function knownList(docId: string): Promise<readonly unknown[]> {
    const text = await lists().read(docId);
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

  /** Rejects when the list cannot be kept; the stored one then stays as it was. */
  async function writeSnapshots(docId: string, list: readonly unknown[]): Promise<void> {
    if (list.length === 0) {
      if (known?.docId === docId) known = null;
      await lists().remove(docId);
      return;
    }
    // The text JSON.stringify gives the list, from the rows' own texts.
    const text = `[${list.map(rowTexts.of).join(',')}]`;
    await lists().write(docId, text, rowTexts.of);
    known = { docId, text, list: [...list] };
  }

  async function storeSnapshots(docId: string, list: readonly unknown[]): Promise<boolean> {
    try {
      await writeSnapshots(docId, list);
      return true;
    } catch (error) {
      console.warn('[snapshots] write failed', error);
      return false;
    }
  }

  /** Rejects when the list could not be stored; nothing stored changes then. */
  async function storeSnapshot(
    doc: MapDocument,
    reason: SnapshotReason,
    savedAt: number,
    { payload, sizeBytes }: EncodedPayload,
    pictures: readonly PictureRow[],
  ): Promise<SnapshotInfo> {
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
    if (pictures.length > 0) snapshot.pictures = pictures;
    // Base64 needs no escaping in JSON: the payload, the bulk of the row, is not scanned again.
    const info = infoOf(snapshot);
    const named = pictures.length > 0 ? `,"pictures":${JSON.stringify(pictures)}` : '';
    rowTexts.set(snapshot, `${JSON.stringify(info).slice(0, -1)},"payload":"${payload}"${named}}`);
    let kept = (await knownList(doc.id)).filter(isSnapshot);
    if (ONE_PER_DAY.has(reason)) {
      const day = localDay(savedAt);
      kept = kept.filter((other) => other.reason !== reason || localDay(other.savedAt) !== day);
    }
    // A stable sort: the new snapshot stays ahead of any taken in the same millisecond.
    try {
      await writeSnapshots(doc.id, [snapshot, ...kept].sort(newestFirst).slice(0, MAX_SNAPSHOTS));
    } catch (error) {
      troubles.set(doc.id, troubleOf(error));
      throw error;
    }
    troubles.delete(doc.id);
    return info;
  }

  /**
   * Made at once, in the page: for the copy a restore must have stored before it goes on. Rejects when
   * the snapshot could not be made or stored; nothing stored changes then.
   */
  function takeSnapshotOrThrow(doc: MapDocument, reason: SnapshotReason): Promise<SnapshotInfo> {
    const savedAt = now();
    const encode = ({ doc: storedDoc, pictures }: Stored) =>
      inOrder(() => storeSnapshot(doc, reason, savedAt, encodeSnapshotPayload(storedDoc, savedAt), pictures));
    try {
      const form = stored(doc);
      return form instanceof Promise ? form.then(encode) : encode(form);
    } catch (error) {
      return Promise.reject(error);
    }
  }

  /**
   * Of the document as it is now, stored once its payload is made. Never rejects into a flow: a failure
   * is logged and gives null.
   */
  function takeSnapshot(doc: MapDocument, reason: SnapshotReason): Promise<SnapshotInfo | null> {
    let encoded: Promise<readonly [EncodedPayload, PictureRow[]]>;
    const savedAt = now();
    try {
      const form = stored(doc);
      const encode = ({ doc: storedDoc, pictures }: Stored) =>
        encoder
          .snapshotPayload(compactJson(storedDoc), savedAt)
          .then((payload) => [payload, pictures] as const);
      encoded = form instanceof Promise ? form.then(encode) : encode(form);
    } catch (error) {
      encoded = Promise.reject(error);
    }
    // Handled below once the earlier snapshots are stored; until then it must not count as unhandled.
    encoded.catch(() => {});
    return inOrder(async () => {
      const [payload, pictures] = await encoded;
      return storeSnapshot(doc, reason, savedAt, payload, pictures);
    }).catch((error: unknown) => {
      console.warn('[snapshots] write failed', error);
      return null;
    });
  }

  /** The stored list as it stands: empty when missing, not JSON or not a list. A copy the caller may change. */
  function loadSnapshots(docId: string): Promise<unknown[]> {
    return inOrder(async () => (await knownList(docId)).map((row) => (isRecord(row) ? { ...row } : row)));
  }

  function listSnapshots(docId: string): Promise<SnapshotInfo[]> {
    return inOrder(async () => (await knownList(docId)).filter(isSnapshot).sort(newestFirst).map(infoOf));
  }

  function loadSnapshotDocument(docId: string, snapshotId: string): Promise<MapDocument | null> {
    return inOrder(async () => {
      const snapshot = (await knownList(docId))
        .filter(isSnapshot)
        .find((candidate) => candidate.id === snapshotId);
      if (!snapshot) return null;
      try {
        const doc = decodeSnapshotPayload(snapshot.payload);
        const rows = snapshot.pictures === undefined ? null : readPictureRows(snapshot.pictures);
        const pictures = keeper();
        return rows && pictures ? await pictures.restore(doc, rows) : doc;
      } catch (error) {
        console.warn('[snapshots] load failed', error);
        return null;
      }
    });
  }

  function deleteSnapshot(docId: string, snapshotId: string): Promise<boolean> {
    return inOrder(async () => {
      const rest = (await knownList(docId)).filter((entry) => !(isRecord(entry) && entry.id === snapshotId));
      return storeSnapshots(docId, rest);
    });
  }

  function clearSnapshots(docId: string): Promise<boolean> {
    return inOrder(() => storeSnapshots(docId, []));
  }

  function storeSnapshotList(docId: string, list: readonly unknown[]): Promise<boolean> {
    return inOrder(() => storeSnapshots(docId, list));
  }

  /** Why the document's latest snapshot was not kept, or null when it was (or none was asked for). */
  function snapshotTrouble(docId: string): SnapshotTrouble | null {
    return troubles.get(docId) ?? null;
  }

  return {
    loadSnapshots,
    storeSnapshots: storeSnapshotList,
    takeSnapshot,
    takeSnapshotOrThrow,
    listSnapshots,
    loadSnapshotDocument,
    deleteSnapshot,
    clearSnapshots,
    snapshotTrouble,
  };
}

function troubleOf(error: unknown): SnapshotTrouble {
  if (error instanceof StorageFullError) return error.tooLarge ? { kind: 'tooLarge' } : { kind: 'full' };
  if (isQuotaError(error)) return { kind: 'full' };
  return { kind: 'failed', error: error instanceof Error ? error.message : String(error) };
}

export type SnapshotStore = ReturnType<typeof createSnapshotStore>;

/** The page's snapshots, kept where its host keeps them. */
export const snapshotStore: SnapshotStore = createSnapshotStore();

// Writes the active document into the recovery slot on a period and when the page goes away, and
// only after it changed, so an unchanged document costs nothing.
import type { MapDocument } from '../../model/types';
import { isQuotaError, pageLocalStorage, type PageStorage } from '../local/pageStorage';
import { clearCopy, type AutosaveCopyStore } from './autosaveCopy';
import { AUTOSAVE_STORAGE_KEY, autosaveRecordText, clearAutosave } from './autosaveRecord';

export const DEFAULT_AUTOSAVE_INTERVAL_MS = 10_000;

interface WatchedState {
  doc: MapDocument;
}

export interface AutosaveStore {
  getState(): WatchedState;
  subscribe(listener: (state: WatchedState, previous: WatchedState) => void): () => void;
}

export interface IntervalTimers {
  setInterval(callback: () => void, ms: number): unknown;
  clearInterval(handle: unknown): void;
}

export const windowTimers: IntervalTimers = {
  setInterval: (callback, ms) => globalThis.setInterval(callback, ms),
  clearInterval: (handle) => globalThis.clearInterval(handle as ReturnType<typeof setInterval>),
};

/** Why a document's latest record was not kept: the storage is full, or the copy's write failed so. */
export type NoCopyReason = { kind: 'full' } | { kind: 'failed'; error: string };

export interface AutosaveControllerOptions {
  store: AutosaveStore;
  storage?: PageStorage;
  timers?: IntervalTimers;
  now?: () => number;
  /** 0 switches the periodic write off; absent means 10 s. */
  intervalMs?: number;
  /** Takes every record in place of the storage (the desktop program's file); none in a browser. */
  copy?: AutosaveCopyStore | null;
  /** Told, once per document until one of its records is kept again, that it has no crash copy. */
  onNoCopy?: (doc: MapDocument, reason: NoCopyReason) => void;
  /** Told that a record of the document is kept. */
  onCopyKept?: (doc: MapDocument) => void;
}

export interface AutosaveController {
  /**
   * Watches the store and arms the period; the recovery prompt must have run before. With `since`, a
   * document other than it counts as a change made before the watch began.
   */
  start(since?: MapDocument): void;
  stop(): void;
  /**
   * Writes when the document changed since the last successful write; true when it wrote. Not `urgent`,
   * it may first hand the document's pictures to the copy's store and write once they are kept.
   */
  flush(urgent?: boolean): boolean;
  setIntervalMs(ms: number): void;
  /** Deletes the record and forgets the change. */
  clear(): void;
  hasPendingChange(): boolean;
}

export function createAutosaveController({
  store,
  storage = pageLocalStorage,
  timers = windowTimers,
  now = Date.now,
  intervalMs = DEFAULT_AUTOSAVE_INTERVAL_MS,
  copy = null,
  onNoCopy,
  onCopyKept,
}: AutosaveControllerOptions): AutosaveController {
  let changed = false;
  // A record an earlier version left in the storage is offered once: the first copy written replaces it.
  let storageMayHold = copy !== null;
  // Counts the writes and clears, so a copy's late failure does not bring back a change cleared since.
  let generation = 0;
  // The document whose record was last refused: the period does not write it again until it changes,
  // since serialising a large map costs the page its main thread for nothing. Leaving the page still tries.
  let refused: MapDocument | null = null;
  const toldOf = new Set<string>();
  const noCopy = (doc: MapDocument, reason: NoCopyReason) => {
    refused = doc;
    if (toldOf.has(doc.id)) return;
    toldOf.add(doc.id);
    onNoCopy?.(doc, reason);
  };
  const kept = (doc: MapDocument) => {
    if (refused === doc) refused = null;
    toldOf.delete(doc.id);
    onCopyKept?.(doc);
  };

  const handOver = (doc: MapDocument, text: string, target: AutosaveCopyStore): true => {
    if (storageMayHold) {
      storageMayHold = false;
      clearAutosave(storage);
    }
    changed = false;
    const mine = generation;
    // The calls settle in their order, so a later write's answer comes after this one's.
    target.write(text).then(
      () => kept(doc),
      (error: unknown) => {
        console.warn('[autosave] write failed', error);
        if (generation === mine) changed = true;
        noCopy(doc, reasonOf(error));
      },
    );
    return true;
  };

  // One warning per run of failures, not one every period while the storage stays full.
  let failing = false;
  let period = intervalMs;
  let unsubscribe: (() => void) | null = null;
  let timer: unknown = null;

  // Only the period may wait for a record's pictures to be kept; the page's exit writes what it has.
  const flush = (urgent = true): boolean => {
    if (!changed) return false;
    // The store's current document, not the one drawn last: the two differ between an edit and its drawing.
    const doc = store.getState().doc;
    const withPictures = copy?.pictures?.recordText(doc, now(), urgent, () => void flush(false));
    if (withPictures === null) return false;
    generation += 1;
    if (copy) return handOver(doc, withPictures ?? autosaveRecordText(doc, now()), copy);
    try {
      storage.setItem(AUTOSAVE_STORAGE_KEY, autosaveRecordText(doc, now()));
    } catch (error) {
      if (!failing) console.warn('[autosave] write failed', error);
      failing = true;
      // The change stays pending, so a later trigger tries again; the old record is still stored.
      noCopy(doc, reasonOf(error));
      return false;
    }
    changed = false;
    failing = false;
    kept(doc);
    return true;
  };

  const periodic = () => {
    if (refused !== null && store.getState().doc === refused) return;
    flush(false);
  };

  const disarm = () => {
    if (timer === null) return;
    timers.clearInterval(timer);
    timer = null;
  };

  const arm = () => {
    disarm();
    if (unsubscribe && period > 0) timer = timers.setInterval(periodic, period);
  };

  return {
    start(since) {
      unsubscribe ??= store.subscribe((state, previous) => {
        if (state.doc !== previous.doc) changed = true;
      });
      if (since !== undefined && store.getState().doc !== since) changed = true;
      arm();
    },
    stop() {
      unsubscribe?.();
      unsubscribe = null;
      disarm();
    },
    flush,
    setIntervalMs(ms) {
      period = ms;
      arm();
    },
    clear() {
      generation += 1;
      clearAutosave(storage);
      clearCopy(copy);
      changed = false;
      refused = null;
    },
    hasPendingChange: () => changed,
  };
}

function reasonOf(error: unknown): NoCopyReason {
  if (isQuotaError(error)) return { kind: 'full' };
  return { kind: 'failed', error: error instanceof Error ? error.message : String(error) };
}

interface EventSource {
  addEventListener(type: string, listener: () => void): void;
  removeEventListener(type: string, listener: () => void): void;
}

/** Hiding and leaving the page write first; closing the desktop window runs these handlers too. */
export function flushOnPageExit(
  flush: () => void,
  win: EventSource = window,
  doc: EventSource & { visibilityState: DocumentVisibilityState } = document,
): () => void {
  const onVisibility = () => {
    if (doc.visibilityState === 'hidden') flush();
  };
  const onLeave = () => flush();
  doc.addEventListener('visibilitychange', onVisibility);
  win.addEventListener('pagehide', onLeave);
  win.addEventListener('beforeunload', onLeave);
  return () => {
    doc.removeEventListener('visibilitychange', onVisibility);
    win.removeEventListener('pagehide', onLeave);
    win.removeEventListener('beforeunload', onLeave);
  };
}

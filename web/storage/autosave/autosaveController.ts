// Writes the active document into the recovery slot on a period and when the page goes away, and
// only after it changed, so an unchanged document costs nothing.
import type { MapDocument } from '../../model/types';
import { pageLocalStorage, type PageStorage } from '../local/pageStorage';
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

export interface AutosaveControllerOptions {
  store: AutosaveStore;
  storage?: PageStorage;
  timers?: IntervalTimers;
  now?: () => number;
  /** 0 switches the periodic write off; absent means 10 s. */
  intervalMs?: number;
  /** Takes the record when the storage refuses it (the desktop program's file); none in a browser. */
  copy?: AutosaveCopyStore | null;
  /** Told, once per document, that a document has no crash copy at all. */
  onNoCopy?: (doc: MapDocument) => void;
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
}: AutosaveControllerOptions): AutosaveController {
  let changed = false;
  // A previous run may have left a copy, which a record written to the storage must not leave behind.
  let copyMayHold = copy !== null;
  // Counts the writes and clears, so a copy's late failure does not bring back a change cleared since.
  let generation = 0;
  const toldOf = new Set<string>();
  const noCopy = (doc: MapDocument) => {
    if (toldOf.has(doc.id)) return;
    toldOf.add(doc.id);
    onNoCopy?.(doc);
  };

  // Only one record exists at a time: the storage's goes, so the start cannot offer it instead.
  const handOver = (doc: MapDocument, text: string, target: AutosaveCopyStore): true => {
    clearAutosave(storage);
    copyMayHold = true;
    changed = false;
    const mine = generation;
    target.write(text).catch((error: unknown) => {
      console.warn('[autosave] write failed', error);
      if (generation === mine) changed = true;
      noCopy(doc);
    });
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
    if (withPictures !== undefined && copy) return handOver(doc, withPictures, copy);
    const text = autosaveRecordText(doc, now());
    try {
      storage.setItem(AUTOSAVE_STORAGE_KEY, text);
    } catch (error) {
      if (!failing) console.warn('[autosave] write failed', error);
      failing = true;
      if (copy) return handOver(doc, text, copy);
      // The change stays pending, so the next trigger tries again; the old record is still stored.
      noCopy(doc);
      return false;
    }
    changed = false;
    failing = false;
    if (copyMayHold) {
      copyMayHold = false;
      clearCopy(copy);
    }
    return true;
  };

  const disarm = () => {
    if (timer === null) return;
    timers.clearInterval(timer);
    timer = null;
  };

  const arm = () => {
    disarm();
    if (unsubscribe && period > 0) timer = timers.setInterval(() => void flush(false), period);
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
      copyMayHold = false;
      changed = false;
    },
    hasPendingChange: () => changed,
  };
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

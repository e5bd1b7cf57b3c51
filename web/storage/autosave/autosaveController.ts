// Writes the active document into the recovery slot on a period and when the page goes away, and
// only after it changed, so an unchanged document costs nothing.
import type { MapDocument } from '../../model/types';
import { pageLocalStorage, type PageStorage } from '../local/pageStorage';
import { clearAutosave, writeAutosave } from './autosaveRecord';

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
}

export interface AutosaveController {
  /** Watches the store and arms the period; the recovery prompt must have run before. */
  start(): void;
  stop(): void;
  /** Writes when the document changed since the last successful write; true when it wrote. */
  flush(): boolean;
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
}: AutosaveControllerOptions): AutosaveController {
  let changed = false;
  // One warning per run of failures, not one every period while the storage stays full.
  let failing = false;
  let period = intervalMs;
  let unsubscribe: (() => void) | null = null;
  let timer: unknown = null;

  const flush = (): boolean => {
    if (!changed) return false;
    try {
      // The store's current document, not the one drawn last: the two differ between an edit and its drawing.
      writeAutosave(storage, store.getState().doc, now());
    } catch (error) {
      // The change stays pending, so the next trigger tries again; the old record is still stored.
      if (!failing) console.warn('[autosave] write failed', error);
      failing = true;
      return false;
    }
    changed = false;
    failing = false;
    return true;
  };

  const disarm = () => {
    if (timer === null) return;
    timers.clearInterval(timer);
    timer = null;
  };

  const arm = () => {
    disarm();
    if (unsubscribe && period > 0) timer = timers.setInterval(() => void flush(), period);
  };

  return {
    start() {
      unsubscribe ??= store.subscribe((state, previous) => {
        if (state.doc !== previous.doc) changed = true;
      });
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
      clearAutosave(storage);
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

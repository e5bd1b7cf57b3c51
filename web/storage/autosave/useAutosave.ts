import { useEffect, useEffectEvent, useState } from 'react';
import { useDocStore } from '../../model/store';
import type { MapDocument } from '../../model/types';
import { pageLocalStorage, type PageStorage } from '../local/pageStorage';
import { hostAutosaveCopy, type AutosaveCopyStore } from './autosaveCopy';
import {
  createAutosaveController,
  DEFAULT_AUTOSAVE_INTERVAL_MS,
  flushOnPageExit,
  type AutosaveController,
  type NoCopyReason,
} from './autosaveController';
import {
  dismissCrashCopyNotice,
  pageCrashCopyNotice,
  showNoCrashCopy,
  watchSavedTabs,
  type CrashCopyNotice,
} from './crashCopyNotice';
import { readAutosave } from './autosaveRecord';
import { markActiveTabDirty, offerRecovery, readStartRecord } from './recovery';

// Once per page load: React runs a mounting effect twice in development. Settles once the question (if
// any) has been answered, with the document the watch starts from.
let recoveryOffered: Promise<MapDocument> | null = null;

export interface UseAutosaveOptions {
  /** Puts the recovered document into the active tab (the store's `loadDoc`). */
  onRecover(doc: MapDocument): void;
  /** 0 switches the periodic write off; absent means 10 s. */
  intervalMs?: number;
  store?: typeof useDocStore;
  storage?: PageStorage;
  /** Takes every record in place of the storage: by default the desktop shell's, none in a browser. Read at mount. */
  copy?: AutosaveCopyStore | null;
  confirm?: (message: string) => boolean;
  /** Where the user is told that a document has no crash copy; by default the page's notice. Read at mount. */
  notice?: CrashCopyNotice;
}

/**
 * The autosave of the application root: the recovery prompt, then the store watch, the period and
 * the hide and leave handlers. Returns the clear function the document flows call.
 */
export function useAutosave({
  onRecover,
  intervalMs = DEFAULT_AUTOSAVE_INTERVAL_MS,
  store = useDocStore,
  storage = pageLocalStorage,
  copy: givenCopy,
  confirm = (message) => window.confirm(message),
  notice = pageCrashCopyNotice,
}: UseAutosaveOptions): () => void {
  const [copy] = useState(() => (givenCopy === undefined ? hostAutosaveCopy() : givenCopy));
  const [controller] = useState<AutosaveController>(() =>
    createAutosaveController({
      store,
      storage,
      intervalMs,
      copy,
      onNoCopy: (doc: MapDocument, reason: NoCopyReason) => showNoCrashCopy(doc, reason, notice),
      onCopyKept: (doc) => dismissCrashCopyNotice(doc.id, notice),
    }),
  );
  const recover = useEffectEvent((doc: MapDocument) => {
    onRecover(doc);
    markActiveTabDirty(store);
  });
  const ask = useEffectEvent((message: string) => confirm(message));

  useEffect(() => {
    let live = true;
    let detach: (() => void) | null = null;
    const begin = (since?: MapDocument) => {
      if (!live) return;
      // Watching starts after the prompt, so loading the recovered document is not itself a change.
      controller.start(since);
      detach = flushOnPageExit(controller.flush);
    };
    if (!copy) {
      if (!recoveryOffered) {
        recoveryOffered = Promise.resolve(store.getState().doc);
        offerRecovery({ storage, confirm: ask, onRecover: recover });
      }
      begin();
    } else {
      // The shell's copy is read asynchronously: the map is drawn meanwhile, and the question comes after.
      // An edit made meanwhile still counts, unless the recovered document has replaced it.
      const before = store.getState().doc;
      recoveryOffered ??= readStartRecord(storage, copy).then((record) => {
        const answer = offerRecovery({ storage, record, copy, confirm: ask, onRecover: recover });
        // A record an earlier version left in the storage is offered once: the next write moves it to the copy.
        const moves = answer === 'recovered' && readAutosave(storage) !== null;
        return answer === 'recovered' && !moves ? store.getState().doc : before;
      });
      void recoveryOffered.then(begin, () => begin(before));
    }
    return () => {
      live = false;
      detach?.();
      controller.stop();
    };
  }, [controller, storage, copy, store]);

  useEffect(() => controller.setIntervalMs(intervalMs), [controller, intervalMs]);
  useEffect(() => watchSavedTabs(store, notice), [store, notice]);

  return controller.clear;
}

/** For tests that mount the hook more than once in one page. */
export function resetRecoveryOfferForTests(): void {
  recoveryOffered = null;
}

import { useEffect, useEffectEvent, useState } from 'react';
import { useDocStore } from '../../model/store';
import type { MapDocument } from '../../model/types';
import { pageLocalStorage, type PageStorage } from '../local/pageStorage';
import {
  createAutosaveController,
  DEFAULT_AUTOSAVE_INTERVAL_MS,
  flushOnPageExit,
  type AutosaveController,
} from './autosaveController';
import { markActiveTabDirty, offerRecovery } from './recovery';

// Once per page load: React runs a mounting effect twice in development.
let recoveryOffered = false;

export interface UseAutosaveOptions {
  /** Puts the recovered document into the active tab (the store's `loadDoc`). */
  onRecover(doc: MapDocument): void;
  /** 0 switches the periodic write off; absent means 10 s. */
  intervalMs?: number;
  store?: typeof useDocStore;
  storage?: PageStorage;
  confirm?: (message: string) => boolean;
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
  confirm = (message) => window.confirm(message),
}: UseAutosaveOptions): () => void {
  const [controller] = useState<AutosaveController>(() =>
    createAutosaveController({ store, storage, intervalMs }),
  );
  const recover = useEffectEvent((doc: MapDocument) => {
    onRecover(doc);
    markActiveTabDirty(store);
  });
  const ask = useEffectEvent((message: string) => confirm(message));

  useEffect(() => {
    if (!recoveryOffered) {
      recoveryOffered = true;
      offerRecovery({ storage, confirm: ask, onRecover: recover });
    }
    // Watching starts after the prompt, so loading the recovered document is not itself a change.
    controller.start();
    const detach = flushOnPageExit(controller.flush);
    return () => {
      detach();
      controller.stop();
    };
  }, [controller, storage]);

  useEffect(() => controller.setIntervalMs(intervalMs), [controller, intervalMs]);

  return controller.clear;
}

/** For tests that mount the hook more than once in one page. */
export function resetRecoveryOfferForTests(): void {
  recoveryOffered = false;
}

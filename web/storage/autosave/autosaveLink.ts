// The flows are made with the editor, before the root's autosave exists: they reach its clear through
// this link, kept per watched store.
import { pageLocalStorage, type PageStorage } from '../local/pageStorage';
import { clearCopy, hostAutosaveCopy, type AutosaveCopyStore } from './autosaveCopy';
import { clearAutosave } from './autosaveRecord';

export interface AutosaveLink {
  /** The bound autosave's clear; until one is bound, the record alone is deleted. */
  clear(): void;
  /** Returns the unbinding. */
  bind(clear: () => void): () => void;
}

export function createAutosaveLink(
  storage: PageStorage = pageLocalStorage,
  copy: AutosaveCopyStore | null = hostAutosaveCopy(),
): AutosaveLink {
  let bound: (() => void) | null = null;
  const clearRecord = () => {
    clearAutosave(storage);
    clearCopy(copy);
  };
  return {
    clear: () => (bound ? bound() : clearRecord()),
    bind(clear) {
      bound = clear;
      return () => {
        if (bound === clear) bound = null;
      };
    },
  };
}

const links = new WeakMap<object, AutosaveLink>();

export function autosaveLinkFor(store: object): AutosaveLink {
  let link = links.get(store);
  if (!link) {
    link = createAutosaveLink();
    links.set(store, link);
  }
  return link;
}

import { t } from '../i18n';
import { createDocument } from './document';
import { emptyHistory } from './history';
import { newDocId } from './ids';
import { ownNodeMap } from './nodeMap';
import type { CachedTab, DocData, TabInfo } from './storeTypes';
import type { MapDocument } from './types';

// Pure transitions of the tab state: each returns the keys that change, or null for no change.

type TabPatch = Partial<DocData>;

function infoOf(doc: MapDocument): TabInfo {
  return { id: doc.id, title: doc.title, dirty: false };
}

/**
 * A document as a tab holds it: its topics in a record without a prototype, and an id. A file may have
 * no id, and two such files are two documents: each gets an id of its own rather than sharing a tab.
 */
export function documentForTab(doc: MapDocument): MapDocument {
  const nodes = ownNodeMap(doc.nodes);
  if (typeof doc.id === 'string' && nodes === doc.nodes) return doc;
  return { ...doc, id: typeof doc.id === 'string' ? doc.id : newDocId(), nodes };
}

function cleanStart(doc: MapDocument): TabPatch {
  return { doc, selectedIds: new Set(), editingId: null, history: emptyHistory() };
}

function stash(state: DocData): Map<string, CachedTab> {
  const cache = new Map(state.tabCache);
  cache.set(state.activeDocId, {
    doc: state.doc,
    selectedIds: [...state.selectedIds],
    editingId: state.editingId,
    history: state.history,
  });
  return cache;
}

function restore(cached: CachedTab): TabPatch {
  return {
    doc: cached.doc,
    selectedIds: new Set(cached.selectedIds),
    editingId: cached.editingId,
    history: cached.history,
  };
}

export function openTabState(state: DocData, opened: MapDocument): TabPatch {
  const doc = documentForTab(opened);
  const at = state.tabs.findIndex((tab) => tab.id === doc.id);
  if (at >= 0) {
    const tabs = state.tabs.with(at, infoOf(doc));
    if (doc.id === state.activeDocId) return { tabs, ...cleanStart(doc) };
    const tabCache = stash(state);
    tabCache.delete(doc.id);
    return { tabs, tabCache, activeDocId: doc.id, ...cleanStart(doc) };
  }
  return {
    tabs: [...state.tabs, infoOf(doc)],
    tabCache: stash(state),
    activeDocId: doc.id,
    ...cleanStart(doc),
  };
}

export function switchTabState(state: DocData, id: string): TabPatch | null {
  const cached = state.tabCache.get(id);
  if (id === state.activeDocId || !cached) return null;
  const tabCache = stash(state);
  tabCache.delete(id);
  return { tabCache, activeDocId: id, ...restore(cached) };
}

export function freshDocumentState(): TabPatch {
  const doc = createDocument(t('common.newDoc'));
  return {
    tabs: [infoOf(doc)],
    activeDocId: doc.id,
    tabCache: new Map(),
    doc,
    selectedIds: new Set([doc.rootId]),
    editingId: doc.rootId,
    history: emptyHistory(),
  };
}

export function closeTabState(state: DocData, id: string): TabPatch | null {
  if (state.tabs.length <= 1) return freshDocumentState();
  const at = state.tabs.findIndex((tab) => tab.id === id);
  if (at < 0) return null;
  const tabs = state.tabs.filter((_, i) => i !== at);
  const tabCache = new Map(state.tabCache);
  if (id !== state.activeDocId) {
    tabCache.delete(id);
    return { tabs, tabCache };
  }
  const successor = tabs[at] ?? tabs[tabs.length - 1];
  const cached = tabCache.get(successor.id);
  if (!cached) {
    console.warn(`[closeTab] fallback tab missing from cache:${successor.id}`);
    // Rather than leave the store on a tab that no longer exists, the successor starts afresh.
    const doc = createDocument(t('common.newDoc'));
    const place = tabs.indexOf(successor);
    return {
      tabs: tabs.with(place, infoOf(doc)),
      tabCache,
      activeDocId: doc.id,
      ...cleanStart(doc),
    };
  }
  tabCache.delete(successor.id);
  return { tabs, tabCache, activeDocId: successor.id, ...restore(cached) };
}

export function loadDocState(state: DocData, loaded: MapDocument): TabPatch {
  const doc = documentForTab(loaded);
  const at = state.tabs.findIndex((tab) => tab.id === state.activeDocId);
  const tabs = at >= 0 ? state.tabs.with(at, infoOf(doc)) : [...state.tabs, infoOf(doc)];
  return { tabs, activeDocId: doc.id, ...cleanStart(doc) };
}

export function markSavedState(state: DocData, id: string): TabPatch | null {
  const at = state.tabs.findIndex((tab) => tab.id === id);
  if (at < 0 || !state.tabs[at].dirty) return null;
  return { tabs: state.tabs.with(at, { ...state.tabs[at], dirty: false }) };
}

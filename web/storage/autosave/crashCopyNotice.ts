// The notice that a document has no crash copy (its latest record was not kept): shown beside the map,
// not in a modal, since the user may go on working and save when it suits. One entry per document, shown
// while its tab is the active one and holds unsaved changes; it goes once a record is kept again, the
// tab is saved or closed, or the user closes it.
import { createStore, type StoreApi } from 'zustand/vanilla';
import type { MapDocument } from '../../model/types';
import type { NoCopyReason } from './autosaveController';

export interface NoCopyEntry {
  /** The document's title when its record was refused. */
  title: string;
  reason: NoCopyReason;
}

export interface CrashCopyNoticeState {
  byDoc: Readonly<Record<string, NoCopyEntry>>;
}

export type CrashCopyNotice = StoreApi<CrashCopyNoticeState>;

export function createCrashCopyNotice(): CrashCopyNotice {
  return createStore<CrashCopyNoticeState>()(() => ({ byDoc: {} }));
}

/** The page's own, which the root draws. */
export const pageCrashCopyNotice = createCrashCopyNotice();

export function showNoCrashCopy(
  doc: MapDocument,
  reason: NoCopyReason,
  notice: CrashCopyNotice = pageCrashCopyNotice,
): void {
  const title = typeof doc.title === 'string' ? doc.title : '';
  notice.setState(({ byDoc }) => ({ byDoc: { ...byDoc, [doc.id]: { title, reason } } }));
}

export function dismissCrashCopyNotice(docId: string, notice: CrashCopyNotice = pageCrashCopyNotice): void {
  if (!Object.hasOwn(notice.getState().byDoc, docId)) return;
  notice.setState(({ byDoc }) => {
    const rest = { ...byDoc };
    delete rest[docId];
    return { byDoc: rest };
  });
}

interface TabsState {
  tabs: readonly { id: string; dirty: boolean }[];
  activeDocId: string;
}

/** The entry to show for the active tab, or null. */
export function shownNoCopy(byDoc: CrashCopyNoticeState['byDoc'], tabs: TabsState): NoCopyEntry | null {
  const entry = byDoc[tabs.activeDocId];
  if (!entry) return null;
  const tab = tabs.tabs.find((candidate) => candidate.id === tabs.activeDocId);
  return tab?.dirty ? entry : null;
}

/** Drops the entries of tabs that are saved or closed: their file holds what no crash copy did. */
export function forgetSavedTabs(notice: CrashCopyNotice, tabs: TabsState): void {
  for (const docId of Object.keys(notice.getState().byDoc)) {
    const tab = tabs.tabs.find((candidate) => candidate.id === docId);
    if (!tab || !tab.dirty) dismissCrashCopyNotice(docId, notice);
  }
}

interface TabsStore {
  getState(): TabsState;
  subscribe(listener: (state: TabsState) => void): () => void;
}

/** Keeps `forgetSavedTabs` applied while the tabs change; returns the unsubscribe. */
export function watchSavedTabs(store: TabsStore, notice: CrashCopyNotice = pageCrashCopyNotice): () => void {
  return store.subscribe((state) => {
    if (Object.keys(notice.getState().byDoc).length > 0) forgetSavedTabs(notice, state);
  });
}

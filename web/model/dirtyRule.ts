import type { StoreApi } from 'zustand';
import type { DocState } from './storeTypes';

/**
 * Marks the active tab dirty when an edit or a redo lands on its undo list, and keeps the tab's
 * title equal to the document's. "The list grew" is not enough: at the cap of 200 and on a merged
 * text edit the length stays the same, so the newest entry's identity decides.
 */
export function attachDirtyRule(store: StoreApi<DocState>): () => void {
  return store.subscribe((s, p) => {
    if (s.activeDocId !== p.activeDocId) return;
    const at = s.tabs.findIndex((tab) => tab.id === s.activeDocId);
    if (at < 0) return;
    let tab = s.tabs[at];
    const undo = s.history.undo;
    const before = p.history.undo;
    if (!tab.dirty && undo.length > 0 && undo.at(-1) !== before.at(-1) && undo.length >= before.length) {
      tab = { ...tab, dirty: true };
    }
    if (s.doc.title !== undefined && tab.title !== s.doc.title) tab = { ...tab, title: s.doc.title };
    // Only a real change calls setState, so the nested notification ends here.
    if (tab !== s.tabs[at]) store.setState({ tabs: s.tabs.with(at, tab) });
  });
}

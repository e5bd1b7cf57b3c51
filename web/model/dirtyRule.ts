import type { StoreApi } from 'zustand';
import type { DocState } from './storeTypes';

/**
 * Marks the active tab dirty when an edit or a redo lands on its undo list, or an undo on its redo
 * list, and keeps the tab's title equal to the document's. An undo after a save gives a state no file
 * holds, so it counts as a change too. "The list grew" is not enough for the undo list: at the cap of
 * 200 and on a merged text edit the length stays the same, so the newest entry's identity decides.
 * Only an undo makes the redo list longer; a replaced document empties both.
 */
export function attachDirtyRule(store: StoreApi<DocState>): () => void {
  return store.subscribe((s, p) => {
    if (s.activeDocId !== p.activeDocId) return;
    const at = s.tabs.findIndex((tab) => tab.id === s.activeDocId);
    if (at < 0) return;
    let tab = s.tabs[at];
    const undo = s.history.undo;
    const before = p.history.undo;
    const recorded = undo.length > 0 && undo.at(-1) !== before.at(-1) && undo.length >= before.length;
    const undone = s.history.redo.length > p.history.redo.length;
    if (!tab.dirty && (recorded || undone)) tab = { ...tab, dirty: true };
    if (s.doc.title !== undefined && tab.title !== s.doc.title) tab = { ...tab, title: s.doc.title };
    // Only a real change calls setState, so the nested notification ends here.
    if (tab !== s.tabs[at]) store.setState({ tabs: s.tabs.with(at, tab) });
  });
}

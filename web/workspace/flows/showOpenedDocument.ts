import type { MapDocument } from '../../model/types';
import type { FlowDependencies } from './flowDependencies';

/**
 * A document read from a file becomes the active tab. The map comes first: the recent entry and the snapshot
 * of what was opened follow its drawing. They record the document as its tab holds it, which gives a file
 * without an id one of its own.
 */
export function showOpenedDocument(deps: FlowDependencies, opened: MapDocument, name: string): void {
  deps.store.getState().openTab(opened);
  const doc = deps.store.getState().doc;
  deps.afterDrawing(() => {
    void deps.recent.recordRecent(doc, name, 'open').then(deps.notifyRecentChanged);
    deps.snapshots.takeSnapshot(doc, 'open');
  });
  deps.autosave.clear();
}

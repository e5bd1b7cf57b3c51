import type { MapDocument } from '../../model/types';
import type { FlowDependencies } from './flowDependencies';

/**
 * A document read from a file becomes the active tab. The map comes first: the recent entry and the snapshot
 * of what was opened follow its drawing.
 */
export function showOpenedDocument(deps: FlowDependencies, doc: MapDocument, name: string): void {
  deps.store.getState().openTab(doc);
  deps.afterDrawing(() => {
    void deps.recent.recordRecent(doc, name, 'open').then(deps.notifyRecentChanged);
    deps.snapshots.takeSnapshot(doc, 'open');
  });
  deps.autosave.clear();
}

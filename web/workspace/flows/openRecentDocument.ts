import { suggestedFileName } from '../../storage/files/suggestedFileName';
import { confirmReplacingTab } from './confirmUnsaved';
import type { FlowDependencies } from './flowDependencies';

/** Opens the entry's cached copy; the disk is not touched. */
export function openRecentDocument(deps: FlowDependencies, id: string): void {
  const doc = deps.recent.loadRecentDocument(id);
  if (!doc) {
    deps.alert(deps.t('canvas.staleCacheAlert'));
    return;
  }
  if (!confirmReplacingTab(deps, doc.id)) return;
  deps.store.getState().openTab(doc);
  // The map comes first: the cached copy and the snapshot of what was opened follow its drawing.
  deps.afterDrawing(() => {
    const recorded = deps.recent.recordRecent(doc, suggestedFileName(doc.title, 'qvplan'), 'open');
    deps.snapshots.takeSnapshot(doc, 'open');
    void recorded.then(deps.notifyRecentChanged);
  });
  deps.autosave.clear();
}

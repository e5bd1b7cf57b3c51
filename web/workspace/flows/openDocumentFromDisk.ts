import { confirmReplacingTab } from './confirmUnsaved';
import { errorMessage, type FlowDependencies } from './flowDependencies';

export async function openDocumentFromDisk(deps: FlowDependencies): Promise<void> {
  try {
    const opened = await deps.files.openTextFile();
    if (!opened) return;
    const doc = deps.codec.parseDocument(opened.text);
    if (!confirmReplacingTab(deps, doc.id)) return;
    deps.store.getState().openTab(doc);
    // The map comes first: the cached copy and the snapshot of what was opened follow its drawing.
    deps.afterDrawing(() => {
      deps.recent.recordRecent(doc, opened.name, 'open');
      deps.notifyRecentChanged();
      deps.snapshots.takeSnapshot(doc, 'open');
    });
    deps.autosave.clear();
  } catch (reason) {
    deps.alert(deps.t('canvas.openFailed', { error: errorMessage(reason) }));
  }
}

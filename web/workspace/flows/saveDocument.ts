import { suggestedFileName } from '../../storage/files/suggestedFileName';
import { documentOfTab, errorMessage, type FlowDependencies } from './flowDependencies';

export async function saveDocument(deps: FlowDependencies): Promise<void> {
  // Later steps use this very document, whichever tab is active when the dialog closes.
  const doc = deps.store.getState().doc;
  const name = suggestedFileName(doc.title, 'qvplan');
  let written: boolean;
  try {
    written = await deps.files.saveTextFile(name, deps.codec.serializeDocument(doc), 'application/json');
  } catch (reason) {
    deps.alert(deps.t('canvas.saveFailed', { error: errorMessage(reason) }));
    return;
  }
  if (!written) return;

  const state = deps.store.getState();
  // An edit made while the dialog was open is not in the file: the tab must stay dirty.
  if (documentOfTab(state, doc.id) !== doc) return;
  void deps.recent.recordRecent(doc, name, 'save').then(deps.notifyRecentChanged);
  deps.snapshots.takeSnapshot(doc, 'manual');
  state.markSaved(doc.id);
  // The autosave slot holds the active document; when another tab became active it is not this one's copy.
  if (deps.store.getState().doc === doc) deps.autosave.clear();
}

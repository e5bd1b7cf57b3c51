import { confirmReplacingTab } from './confirmUnsaved';
import { errorMessage, type FlowDependencies } from './flowDependencies';
import { showOpenedDocument } from './showOpenedDocument';

export async function openDocumentFromDisk(deps: FlowDependencies): Promise<void> {
  try {
    const opened = await deps.files.openTextFile();
    if (!opened) return;
    const doc = deps.codec.parseDocument(opened.text);
    if (!confirmReplacingTab(deps, doc.id)) return;
    // The map is drawn hidden until its pictures' copies are made, so it appears with them.
    await deps.preparePictures(doc);
    showOpenedDocument(deps, doc, opened.name);
    // The tab's id, not the file's: a file without an id was given one when it was shown.
    deps.files.documentOpened(deps.store.getState().activeDocId, opened);
  } catch (reason) {
    deps.alert(deps.t('canvas.openFailed', { error: errorMessage(reason) }));
  }
}

// The flows bound to one set of services: the editor's `flows`.
import { afterNextFrame } from '../../canvas/editor/afterNextFrame';
import type { EditorFlows, EditorView } from '../../canvas/editor/editor';
import type { UiStore } from '../../canvas/editor/uiStore';
import { t } from '../../i18n';
import { parseDocument, serializeDocument, type DocStore } from '../../model';
import type { LayoutResult } from '../../layout';
import type { FileBackend } from '../../storage/files/fileBackend';
import { exportDocument } from './exportDocument';
import { pageExportProgress } from './exportProgress';
import {
  dispatchRecentChanged,
  laterSeams,
  type FlowDependencies,
  type LaterSeams,
} from './flowDependencies';
import { handleImagePaste } from './handleImagePaste';
import { importDocument } from './importDocument';
import { insertLink, requestLink } from './linkFlows';
import { newDocumentTab } from './newDocumentTab';
import { openDocumentFromDisk } from './openDocumentFromDisk';
import { openRecentDocument } from './openRecentDocument';
import { saveDocument } from './saveDocument';
import {
  closeActiveTab,
  closeTabWithPrompt,
  loadSampleIntoTab,
  loadStressIntoTab,
  restoreSnapshot,
} from './tabFlows';

/** What the page gives the flows before the editor's view is made. */
export type PageFlowDependencies = Omit<FlowDependencies<LayoutResult>, 'preparePictures'>;

/** The page's own services: the file backend, the blocking dialogs, the window event and the theme. */
export function pageFlowDependencies(
  store: DocStore,
  files: FileBackend,
  seams: Partial<LaterSeams<LayoutResult>> = {},
): PageFlowDependencies {
  return {
    ...(laterSeams as LaterSeams<LayoutResult>),
    ...seams,
    store,
    files,
    codec: { parseDocument, serializeDocument },
    t,
    alert: (message) => window.alert(message),
    confirm: (message) => window.confirm(message),
    notifyRecentChanged: dispatchRecentChanged,
    isDarkTheme: () => document.documentElement.getAttribute('data-theme') === 'dark',
    afterDrawing: afterNextFrame,
    exportProgress: pageExportProgress,
  };
}

/** The flows as the editor carries them; exports take the layout the view shows, link requests open the editor. */
export function createDocumentFlows(
  pageDeps: PageFlowDependencies,
  editor: { ui: UiStore; view: Pick<EditorView, 'layout' | 'preparePictures'> },
): EditorFlows {
  const deps: FlowDependencies<LayoutResult> = {
    ...pageDeps,
    preparePictures: (doc) => editor.view.preparePictures(doc),
  };
  const plain = deps as FlowDependencies;
  return {
    newDocumentTab: () => newDocumentTab(plain),
    openDocumentFromDisk: () => openDocumentFromDisk(plain),
    openRecentDocument: (id) => openRecentDocument(plain, id),
    saveDocument: () => saveDocument(plain),
    importDocument: (format) => importDocument(plain, format),
    exportDocument: (kind) =>
      exportDocument(deps, kind, { doc: deps.store.getState().doc, layout: editor.view.layout() }),
    restoreSnapshot: (doc) => restoreSnapshot(plain, doc),
    closeTab: (id) => closeTabWithPrompt(plain, id),
    closeActiveTab: () => closeActiveTab(plain),
    loadSample: () => loadSampleIntoTab(plain),
    loadStress: (count) => loadStressIntoTab(plain, count),
    handleImagePaste: (event) => handleImagePaste(plain, event),
    readDesktopClipboardText: () => deps.clipboardText.readDesktopClipboardText(),
    requestLink: (nodeId) => editor.ui.getState().openLinkEditor(requestLink(nodeId)),
    insertLink: (request, text, url) => insertLink(plain, request, text, url),
  };
}

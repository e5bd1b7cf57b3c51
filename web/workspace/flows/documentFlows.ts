// The flows bound to one set of services, as the application root hands them to its views.
import { t } from '../../i18n';
import { parseDocument, serializeDocument } from '../../model';
import { openBinaryFile, openTextFile, saveBinaryFile, saveTextFile } from '../../storage/files/fileAccess';
import { exportDocument } from './exportDocument';
import {
  dispatchRecentChanged,
  laterSeams,
  type ExportKind,
  type ExportSource,
  type FlowDependencies,
  type FlowStore,
  type ImportFormat,
  type LaterSeams,
} from './flowDependencies';
import { handleImagePaste, type PasteEventLike } from './handleImagePaste';
import { importDocument } from './importDocument';
import { insertLink, requestLink, type LinkRequest } from './linkFlows';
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
import type { MapDocument } from '../../model/types';

/** The page's own services: the file functions, the blocking dialogs, the window event and the theme. */
export function pageFlowDependencies<Layout>(
  store: FlowStore,
  seams: Partial<LaterSeams<Layout>> = {},
): FlowDependencies<Layout> {
  return {
    ...(laterSeams as LaterSeams<Layout>),
    ...seams,
    store,
    files: { openTextFile, openBinaryFile, saveTextFile, saveBinaryFile },
    codec: { parseDocument, serializeDocument },
    t,
    alert: (message) => window.alert(message),
    confirm: (message) => window.confirm(message),
    notifyRecentChanged: dispatchRecentChanged,
    isDarkTheme: () => document.documentElement.getAttribute('data-theme') === 'dark',
  };
}

export function createDocumentFlows<Layout>(deps: FlowDependencies<Layout>) {
  const plain = deps as FlowDependencies;
  return {
    newDocumentTab: () => newDocumentTab(plain),
    openDocumentFromDisk: () => openDocumentFromDisk(plain),
    openRecentDocument: (id: string) => openRecentDocument(plain, id),
    saveDocument: () => saveDocument(plain),
    importDocument: (format: ImportFormat) => importDocument(plain, format),
    exportDocument: (kind: ExportKind, source: ExportSource<Layout>) => exportDocument(deps, kind, source),
    restoreSnapshot: (doc: MapDocument) => restoreSnapshot(plain, doc),
    closeTab: (id: string) => closeTabWithPrompt(plain, id),
    closeActiveTab: () => closeActiveTab(plain),
    loadSample: () => loadSampleIntoTab(plain),
    loadStress: (count: number) => loadStressIntoTab(plain, count),
    handleImagePaste: (event: PasteEventLike) => handleImagePaste(plain, event),
    requestLink,
    insertLink: (request: LinkRequest, text: string, url: string) => insertLink(plain, request, text, url),
  };
}

export type DocumentFlows = ReturnType<typeof createDocumentFlows>;

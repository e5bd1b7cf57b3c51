// What the document flows call, handed in when the editor is made, so each flow is a plain, testable function.
// The services the flows lean on (recent files, snapshots, autosave, importers, exporters, image picking)
// replace the defaults of `laterSeams` without any change to the flows themselves.
import type { ExportKind, ImportFormat } from '../../canvas/editor/editor';
import type { MessageKey, MessageParams } from '../../i18n';
import type { DocState, DocStore, MapDocument, NodeImage } from '../../model';
import type { FileBackend } from '../../storage/files/fileBackend';
import type { ExportProgress } from './exportProgress';

export type { ExportKind, ImportFormat };

export interface DocumentCodec {
  /** Throws with a translated message, or the platform's JSON syntax message. */
  parseDocument(text: string): MapDocument;
  serializeDocument(doc: MapDocument): string;
}

export type RecentSource = 'open' | 'save';
export type SnapshotReason = 'open' | 'manual' | 'pre-restore';

export interface RecentFilesSeam {
  /** Settles, never rejecting, once the entry is written or its write has failed. */
  recordRecent(doc: MapDocument, name: string, source: RecentSource): Promise<void>;
  /** The entry's cached copy read as a document, or null when there is none that reads. */
  loadRecentDocument(id: string): MapDocument | null;
}

export interface SnapshotsSeam {
  takeSnapshot(doc: MapDocument, reason: SnapshotReason): void;
}

export interface AutosaveSeam {
  /** Deletes the autosave record and clears the autosave's change flag. */
  clear(): void;
}

export interface ImportSeam {
  importMarkdown(text: string): MapDocument;
  importOpml(text: string): MapDocument;
  importXmind(bytes: ArrayBuffer): MapDocument;
}

/** The active document with the layout of the latest drawing, measured sizes included. */
export interface ExportSource<Layout> {
  doc: MapDocument;
  layout: Layout;
}

export interface ExportSeam<Layout> {
  exportMarkdown(doc: MapDocument): string;
  exportOpml(doc: MapDocument): string;
  exportSvg(doc: MapDocument, layout: Layout, options: { background: string }): string;
  rasterizeSvgToPng(svg: string, scale: number): Promise<Blob>;
  exportPdf(
    doc: MapDocument,
    layout: Layout,
    options: { background: string; pageMode: 'fit' },
  ): Promise<Blob>;
}

export interface ImageIntakeSeam {
  /**
   * The first image file among the items, decoded and normalised; null when there is none or it fails.
   * Called synchronously inside the paste event: the items can be read only until the event returns.
   */
  imageFromClipboard(items: DataTransferItemList): Promise<NodeImage | null>;
  /** The desktop clipboard's image, for a paste the desktop's web view handed over empty; null in a browser. */
  imageFromDesktopClipboard(): Promise<NodeImage | null>;
}

export interface ClipboardTextSeam {
  /** The desktop clipboard's text, for a paste the desktop's web view left undone; null in a browser. */
  readDesktopClipboardText(): Promise<string | null>;
}

export interface LaterSeams<Layout = unknown> {
  recent: RecentFilesSeam;
  snapshots: SnapshotsSeam;
  autosave: AutosaveSeam;
  importers: ImportSeam | null;
  exporters: ExportSeam<Layout> | null;
  images: ImageIntakeSeam;
  clipboardText: ClipboardTextSeam;
}

export interface FlowDependencies<Layout = unknown> extends LaterSeams<Layout> {
  store: DocStore;
  files: FileBackend;
  codec: DocumentCodec;
  t(key: MessageKey, params?: MessageParams): string;
  alert(message: string): void;
  confirm(message: string): boolean;
  /** Tells the Open menu that the recent list changed. */
  notifyRecentChanged(): void;
  /** Whether the page shows the dark theme; it decides the background of image exports. */
  isDarkTheme(): boolean;
  /** Runs work the user need not wait for once the opened map has been drawn. */
  afterDrawing(task: () => void): void;
  /**
   * Starts what an opened map's pictures are first drawn from, its canvas hidden until they are made;
   * called just before the map is shown. Settles, never rejecting, within a moment.
   */
  preparePictures(doc: MapDocument): Promise<void>;
  /** The exports under way, for the progress sign. */
  exportProgress: ExportProgress;
}

export const RECENT_CHANGED_EVENT = 'qv-recent-changed';

export function dispatchRecentChanged(): void {
  window.dispatchEvent(new Event(RECENT_CHANGED_EVENT));
}

/** Stand-ins until the recent files, snapshots, autosave, import, export and image intake are built. */
export const laterSeams: LaterSeams = {
  recent: { recordRecent: async () => {}, loadRecentDocument: () => null },
  snapshots: { takeSnapshot: () => {} },
  autosave: { clear: () => {} },
  importers: null,
  exporters: null,
  images: { imageFromClipboard: async () => null, imageFromDesktopClipboard: async () => null },
  clipboardText: { readDesktopClipboardText: async () => null },
};

export function errorMessage(reason: unknown): string {
  return reason instanceof Error ? reason.message : String(reason);
}

/** The document a tab holds now, active or cached; undefined when the tab is gone. */
export function documentOfTab(state: DocState, id: string): MapDocument | undefined {
  return state.activeDocId === id ? state.doc : state.tabCache.get(id)?.doc;
}

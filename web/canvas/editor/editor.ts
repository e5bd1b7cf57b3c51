// The editor facade: what every view, panel and flow of the page reaches the editor through.
// It is made once by the workspace and handed down by React context (see EditorContext).
import type { StoreApi } from 'zustand';
import type { LayoutResult } from '../../layout';
import type { DocStore, MapDocument } from '../../model';
import type { OnBoxSize } from '../measuring/boxSizeObserver';
import type { ViewSize, Viewport } from '../viewport/viewport';
import type { CanvasStore } from './canvasStore';
import type { Command } from './command';
import type { EditorTimers } from './timers';
import type { LinkRequest, UiStore } from './uiStore';

export type ImportFormat = 'markdown' | 'opml' | 'xmind';

/** What the window's paste handler reads of a paste event. */
export interface PasteEventLike {
  target: EventTarget | null;
  clipboardData: { items?: DataTransferItemList } | null;
}
export type ExportKind = 'markdown' | 'opml' | 'svg' | 'png' | 'pdf';

/** The view operations; each reads the layout and the view as they are when it is called. */
export interface EditorView {
  viewport(): Viewport;
  /** W x H of the viewport element; the window's inner size before the element exists. */
  size(): ViewSize;
  /** The active document laid out with the sizes measured so far. */
  layout(): LayoutResult;
  /** The shown topics in drawing order (also the arrow keys' candidates and the culling input). */
  shownIds(): readonly string[];
  fitAll(): void;
  /**
   * Starts the copies a document about to be shown draws its pictures from at `scale` (by default its
   * fitted view's), the canvas hidden until they are made (or for a moment at most); settles once their
   * making can go on while the document is drawn. Copies made already hide nothing.
   */
  preparePictures(doc: MapDocument, scale?: number): Promise<void>;
  zoomAt(x: number, y: number, factor: number): void;
  panBy(dx: number, dy: number): void;
  /** Brings a topic just added into view as soon as the layout has placed it. */
  reveal(id: string): void;
  ensureNodeVisible(id: string): void;
  /** Brings a topic to the middle, zoomed about as before, and selects it alone. */
  centerOnNode(id: string): void;
}

/** What serves the drawn canvas: its state, the boxes' size reports and the enter and leave animations. */
export interface EditorCanvas {
  readonly state: CanvasStore;
  /** One box's measured size; batched, except `forced` reports, which commit at once. */
  reportSize(id: string, width: number, height: number, forced?: boolean): void;
  /** Watches a box's size through the canvas's one observer; returns the stop. */
  observeSize(el: Element, onSize: OnBoxSize): () => void;
  /** The drawn boxes are on the page (called after each drawing of the canvas). */
  drawn(): void;
  /** The element under the boxes where what just left the map is drawn fading; null when it goes. */
  attachLeavingLayer(el: HTMLElement | null): void;
  /** Every selected topic but the main root goes at once, in one undoable step, and is drawn fading out. */
  deleteWithAnimation(): void;
  toggleCollapseAnimated(id: string): void;
  /** Fade-in delays for topics the assistant added, in their order. */
  stagger(ids: readonly string[]): void;
  /** Cancels pending timers; the canvas stays usable. */
  dispose(): void;
}

/** The document flows: opening, saving, tabs, import and export, with their prompts and messages. */
export interface EditorFlows {
  newDocumentTab(): void;
  openDocumentFromDisk(): Promise<void>;
  openRecentDocument(id: string): void;
  saveDocument(): Promise<void>;
  importDocument(format: ImportFormat): Promise<void>;
  /** Writes the active document with the current layout. */
  exportDocument(kind: ExportKind): Promise<void>;
  /** `onRestore` of the history dialog: the snapshot's document into the active tab. */
  restoreSnapshot(doc: MapDocument): void;
  /** Closes a tab with the tab prompt. */
  closeTab(id: string): void;
  closeActiveTab(): void;
  /** The sample menu: the active tab's document is replaced, a dirty tab asks first. */
  loadSample(): void;
  loadStress(count: number): void;
  /** The window's paste: an image goes onto the one selected topic. */
  handleImagePaste(event: PasteEventLike): Promise<void>;
  /** The desktop clipboard's text, for a paste into a topic's field that the web view left undone. */
  readDesktopClipboardText(): Promise<string | null>;
  /** Ctrl+K in a topic's editor: opens the link editor on the selected text. */
  requestLink(nodeId: string): void;
  /** The link editor's commit. */
  insertLink(request: LinkRequest, text: string, url: string): void;
}

/** The theme preference ("system", "light" or "dark"; another stored text means light). */
export interface ThemeState {
  pref: string;
  setPreference(pref: string): void;
  toggle(): void;
}

export interface Editor {
  /** The application store: documents, tabs, selection, editing state and history. */
  readonly store: DocStore;
  /** Which panels, dialogs and popovers are open. */
  readonly ui: UiStore;
  readonly view: EditorView;
  readonly canvas: EditorCanvas;
  readonly timers: EditorTimers;
  readonly flows: EditorFlows;
  readonly theme: StoreApi<ThemeState>;
  /** The command registry, in the key table's match order. */
  readonly commands: readonly Command[];
}

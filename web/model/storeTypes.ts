import type { EditHistory } from './history';
import type { EditActions } from './actions/editPlans';
import type { MapDocument } from './types';

export interface TabInfo {
  id: string;
  /** A document read from a file may have no title. */
  title?: string;
  dirty: boolean;
}

/** The kept state of a tab that is not active. */
export interface CachedTab {
  doc: MapDocument;
  selectedIds: string[];
  editingId: string | null;
  history: EditHistory;
}

export interface DocData {
  doc: MapDocument;
  /** Ordered set: insertion order is selection order, the last one is the primary selection. */
  selectedIds: ReadonlySet<string>;
  editingId: string | null;
  history: EditHistory;
  tabs: TabInfo[];
  activeDocId: string;
  tabCache: ReadonlyMap<string, CachedTab>;
}

/** The actions besides the document edits, which come from the table of edit plans. */
export interface DocBaseActions {
  // Edit history
  undo: () => void;
  redo: () => void;
  canUndo: () => boolean;
  canRedo: () => boolean;
  // Tabs
  openTab: (doc: MapDocument) => void;
  switchTab: (id: string) => void;
  closeTab: (id: string) => void;
  renameTab: (id: string, title: string) => void;
  markSaved: (id: string) => void;
  loadDoc: (doc: MapDocument) => void;
  newDoc: () => void;
  loadSample: () => void;
  /** Completes later; the promise settles once the document is in place (or dropped). */
  loadStress: (count: number) => Promise<void>;
  // Selection and editing
  selectedId: () => string | null;
  isSelected: (id: string) => boolean;
  select: (id: string | null, additive?: boolean) => void;
  selectMany: (ids: readonly string[]) => void;
  selectAll: () => void;
  startEdit: (id: string) => void;
  endEdit: () => void;
}

/** Every action of the store: the document edits have the arguments and results of their plans. */
export type DocActions = DocBaseActions & EditActions;

export type DocState = DocData & DocActions;

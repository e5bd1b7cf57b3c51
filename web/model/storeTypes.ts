import type { EditHistory } from './history';
import type { MapDocument, NodeImage, NodeStyle, Point, TaskPriority } from './types';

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

export interface DocActions {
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
  // Document edits
  addChild: (parentId: string) => string | null;
  addSibling: (id: string) => string;
  addRoot: () => string;
  addParent: (id: string) => string;
  rename: (id: string, text: string) => void;
  setIcon: (id: string, icon?: string | null) => void;
  setNote: (id: string, note?: string | null) => void;
  setImage: (id: string, image?: NodeImage | null) => void;
  setImageDisplayWidth: (id: string, width: number) => void;
  toggleTask: (id: string) => void;
  setTaskPriority: (id: string, priority: TaskPriority | null) => void;
  setStyle: (id: string, style: Partial<NodeStyle>) => void;
  setPaletteIndex: (id: string, index: number | null) => void;
  toggleCollapse: (id: string) => void;
  aiRenameNode: (id: string, text: string) => void;
  setPalette: (preset: string) => void;
  remove: (id?: string | null) => void;
  moveNode: (id: string, newParentId: string, index: number) => void;
  moveMany: (ids: readonly string[], newParentId: string, index: number) => void;
  detachManyToFloatingRoot: (ids: readonly string[]) => void;
  setManualPosition: (id: string, position: Point | null) => void;
  clearManualPositions: (ids?: readonly string[] | null) => void;
  aiAddChildren: (parentId: string, texts: readonly string[]) => string[];
}

export type DocState = DocData & DocActions;

import { applyPatches, enablePatches, produceWithPatches, type Draft } from 'immer';
import type { MapDocument } from './types';

enablePatches();

export const HISTORY_LIMIT = 200;
export const TEXT_MERGE_WINDOW_MS = 800;

export type EditKind =
  | 'add'
  | 'add-root'
  | 'add-parent'
  | 'remove'
  | 'updateText'
  | 'rename-doc'
  | 'setIcon'
  | 'setNote'
  | 'setImage'
  | 'resizeImage'
  | 'toggleTask'
  | 'setTaskPriority'
  | 'setStyle'
  | 'setPaletteIndex'
  | 'setPalette'
  | 'collapse'
  | 'move'
  | 'moveMany'
  | 'detachToFloatingRoot'
  | 'manualPosition'
  | 'ai-add'
  | 'ai-rename';

export interface Patch {
  op: 'add' | 'replace' | 'remove';
  path: (string | number)[];
  value?: unknown;
}

export interface HistoryEntry {
  kind: EditKind;
  nodeId?: string;
  patches: Patch[];
  inverse: Patch[];
  timestamp: number;
}

export interface EditHistory {
  undo: HistoryEntry[];
  redo: HistoryEntry[];
}

export type EditFunction = (draft: Draft<MapDocument>) => void;

export function emptyHistory(): EditHistory {
  return { undo: [], redo: [] };
}

export function recordChange(
  doc: MapDocument,
  kind: EditKind,
  edit: EditFunction,
  nodeId?: string,
  now: number = Date.now(),
): { next: MapDocument; entry: HistoryEntry | null } {
  const [next, patches, inverse] = produceWithPatches(doc, edit);
  // Identity matters: the dirty rule and the autosave see "no change" only as the same object.
  if (patches.length === 0) return { next: doc, entry: null };
  const entry: HistoryEntry = { kind, patches, inverse, timestamp: now };
  if (nodeId !== undefined) entry.nodeId = nodeId;
  return { next, entry };
}

export function canMergeEntries(last: HistoryEntry, entry: HistoryEntry): boolean {
  return (
    last.kind === 'updateText' &&
    entry.kind === 'updateText' &&
    last.nodeId !== undefined &&
    last.nodeId === entry.nodeId &&
    entry.timestamp - last.timestamp < TEXT_MERGE_WINDOW_MS
  );
}

function samePath(a: Patch['path'], b: Patch['path']): boolean {
  return a.length === b.length && a.every((key, i) => key === b[i]);
}

export function mergeEntries(last: HistoryEntry, entry: HistoryEntry): HistoryEntry {
  // The newer patches alone redo both edits only when they overwrite every place the older ones
  // touched; an older "add" (a meta created on a topic from a file) would otherwise be lost and
  // redo would fail on the missing record.
  const newerSuffices = last.patches.every((old) =>
    entry.patches.some((p) => p.op === 'replace' && samePath(p.path, old.path)),
  );
  const merged: HistoryEntry = {
    kind: last.kind,
    patches: newerSuffices ? entry.patches : [...last.patches, ...entry.patches],
    inverse: last.inverse,
    timestamp: entry.timestamp,
  };
  if (last.nodeId !== undefined) merged.nodeId = last.nodeId;
  return merged;
}

export function pushHistory(history: EditHistory, entry: HistoryEntry): EditHistory {
  const last = history.undo.at(-1);
  const undo =
    last && canMergeEntries(last, entry)
      ? [...history.undo.slice(0, -1), mergeEntries(last, entry)]
      : [...history.undo, entry];
  return { undo: undo.length > HISTORY_LIMIT ? undo.slice(-HISTORY_LIMIT) : undo, redo: [] };
}

export function applyHistoryPatches(doc: MapDocument, patches: readonly Patch[]): MapDocument {
  return applyPatches(doc, patches as Patch[]);
}

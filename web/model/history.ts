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

/**
 * An edit that states its result and its patches itself. A working copy tracks every key it is given
 * one by one, which for thousands of new topics costs many times the edit; patches written as the
 * result is built cost no more than the result. Like a working copy's result, `next` and every
 * record new in it are frozen.
 */
export interface ComputedChange {
  next: MapDocument;
  patches: Patch[];
  inverse: Patch[];
}

/**
 * Puts `value` at `key` of `copy`, a fresh copy of `record` found at `path`, and writes the patches
 * that change as the working copy would: none, and false, when the value is already there.
 */
export function putKey(
  change: Pick<ComputedChange, 'patches' | 'inverse'>,
  record: object,
  copy: object,
  key: string,
  value: unknown,
  path: Patch['path'],
): boolean {
  const had = Object.hasOwn(record, key);
  const old: unknown = had ? (record as Record<string, unknown>)[key] : undefined;
  if (had && Object.is(old, value)) return false;
  (copy as Record<string, unknown>)[key] = value;
  if (had) {
    change.patches.push({ op: 'replace', path, value });
    change.inverse.push({ op: 'replace', path, value: old });
  } else {
    change.patches.push({ op: 'add', path, value });
    change.inverse.push({ op: 'remove', path });
  }
  return true;
}

export function emptyHistory(): EditHistory {
  return { undo: [], redo: [] };
}

// The patch library refuses to follow a path through "__proto__" or "constructor", which in a file are
// topic ids like any other. A change inside such a record is kept as a change of the whole record.
const UNFOLLOWED_KEYS: ReadonlySet<unknown> = new Set(['__proto__', 'constructor']);

/** The path up to its first key the library will not follow, when that key is not the last. */
function unfollowedPrefix(path: Patch['path']): Patch['path'] | null {
  const at = path.findIndex((key, i) => i < path.length - 1 && UNFOLLOWED_KEYS.has(key));
  return at < 0 ? null : path.slice(0, at + 1);
}

function valueAt(root: unknown, path: Patch['path']): { found: boolean; value?: unknown } {
  let at = root;
  for (const key of path) {
    if (typeof at !== 'object' || at === null || !Object.hasOwn(at, key)) return { found: false };
    at = (at as Record<PropertyKey, unknown>)[key];
  }
  return { found: true, value: at };
}

/** `patches`, which turn `from` into `to`, with every change inside an unfollowed record made whole. */
function followablePatches(patches: Patch[], from: MapDocument, to: MapDocument): Patch[] {
  const records: Patch['path'][] = [];
  for (const patch of patches) {
    const prefix = unfollowedPrefix(patch.path);
    if (prefix && !records.some((r) => samePath(r, prefix))) records.push(prefix);
  }
  if (records.length === 0) return patches;
  const written = new Set<Patch['path']>();
  const out: Patch[] = [];
  for (const patch of patches) {
    const record = records.find((r) => samePath(r, patch.path.slice(0, r.length)));
    if (!record) out.push(patch);
    else if (!written.has(record)) {
      written.add(record);
      // Taken from the end state, the one patch stands for all of the record's patches in the list.
      const after = valueAt(to, record);
      if (!after.found) out.push({ op: 'remove', path: record });
      else
        out.push({ op: valueAt(from, record).found ? 'replace' : 'add', path: record, value: after.value });
    }
  }
  return out;
}

export function recordChange(
  doc: MapDocument,
  kind: EditKind,
  edit: EditFunction,
  nodeId?: string,
  now: number = Date.now(),
): { next: MapDocument; entry: HistoryEntry | null } {
  const [next, patches, inverse] = produceWithPatches(doc, edit);
  return recordComputedChange(doc, kind, { next, patches, inverse }, nodeId, now);
}

/** `recordChange` for an edit that brings its result and patches. */
export function recordComputedChange(
  doc: MapDocument,
  kind: EditKind,
  { next, patches, inverse }: ComputedChange,
  nodeId?: string,
  now: number = Date.now(),
): { next: MapDocument; entry: HistoryEntry | null } {
  // Identity matters: the dirty rule and the autosave see "no change" only as the same object.
  if (patches.length === 0) return { next: doc, entry: null };
  const entry: HistoryEntry = {
    kind,
    patches: followablePatches(patches, doc, next),
    inverse: followablePatches(inverse, next, doc),
    timestamp: now,
  };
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

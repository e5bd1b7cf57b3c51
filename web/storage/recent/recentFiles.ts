// The recent-files list: newest first, one entry per document, each with a cached copy of its JSON
// when that is small enough, kept in local storage under one key.
import { t } from '../../i18n';
import { parseDocument } from '../../model/documentJson';
import type { MapDocument } from '../../model/types';
import {
  isRecord,
  pageLocalStorage,
  readStoredText,
  recordTexts,
  type PageStorage,
} from '../local/pageStorage';
import { compactJson, documentEncoder, type DocumentEncoder } from '../snapshots/documentEncoder';
import type { FileCopy } from '../snapshots/documentEncoding';
import { withoutPictureText } from './pictureText';
import { formatByteSize, formatRelativeTime } from './recentText';

export const RECENT_STORAGE_KEY = 'qv_plan:recent:v1';
export const RECENT_CONTENT_MAX_BYTES = 262_144;
export const DEFAULT_RECENT_LIMIT = 10;
export const MIN_RECENT_LIMIT = 1;
export const MAX_RECENT_LIMIT = 30;

export type RecentSource = 'save' | 'open';

export interface RecentEntry {
  id: string;
  title: string;
  name: string;
  /** UTF-8 bytes of the document's JSON text. */
  size: number;
  nodeCount: number;
  /** Milliseconds since the epoch as recorded; a stored entry may hold anything, and then shows no age. */
  savedAt: unknown;
  source: string;
  /** Absent when the document was too large to cache: the entry is stale and cannot be opened. */
  content?: string;
}

export interface RecentState {
  entries: RecentEntry[];
  meta?: Record<string, unknown>;
  [key: string]: unknown;
}

export interface RecentFilesOptions {
  storage?: PageStorage;
  now?: () => number;
  encoder?: DocumentEncoder;
}

/** Rounded down and clamped to 1..30; a value that is not a number gives the default. */
export function clampRecentLimit(n: number): number {
  if (!Number.isFinite(n)) return DEFAULT_RECENT_LIMIT;
  return Math.min(MAX_RECENT_LIMIT, Math.max(MIN_RECENT_LIMIT, Math.floor(n)));
}

/**
 * Entries of another shape cannot be shown or opened; they go with the next write. The time is not
 * checked: an entry without one is shown without an age and opens as any other.
 */
function isRecentEntry(value: unknown): value is RecentEntry {
  return (
    isRecord(value) &&
    typeof value.id === 'string' &&
    typeof value.title === 'string' &&
    typeof value.name === 'string' &&
    typeof value.size === 'number' &&
    typeof value.nodeCount === 'number' &&
    typeof value.source === 'string' &&
    (value.content === undefined || typeof value.content === 'string')
  );
}

function entriesOf(state: RecentState): RecentEntry[] {
  return state.entries.filter(isRecentEntry);
}

function limitOf(state: RecentState): number {
  const limit = isRecord(state.meta) ? state.meta.limit : undefined;
  return typeof limit === 'number' ? clampRecentLimit(limit) : DEFAULT_RECENT_LIMIT;
}

function withoutContent({ content: _content, ...entry }: RecentEntry): RecentEntry {
  return entry;
}

/** The text JSON.stringify gives the state, with the entries' own texts. */
function stateText(state: RecentState, entryText: (entry: unknown) => string): string {
  const members: string[] = [];
  for (const [key, value] of Object.entries(state)) {
    const text =
      key === 'entries' && Array.isArray(value)
        ? `[${value.map(entryText).join(',')}]`
        : (JSON.stringify(value) as string | undefined);
    if (text !== undefined) members.push(`${JSON.stringify(key)}:${text}`);
  }
  return `{${members.join(',')}}`;
}

export function createRecentFiles({
  storage = pageLocalStorage,
  now = Date.now,
  encoder = documentEncoder,
}: RecentFilesOptions = {}) {
  // Records land in the order they were asked for. One asked before a removal of its entry or a clearing
  // of the list, and not yet written, is dropped: the user removed it after it was recorded.
  let written: Promise<unknown> = Promise.resolve();
  let asked = 0;
  let clearedAt = 0;
  const removedAt = new Map<string, number>();

  // The state last read or written and its stored text: while the storage holds that very text, it is not
  // read again, and its entries, cached copies and all, are not written out again. Another window's write
  // is another text.
  let known: { text: string; state: RecentState } | null = null;
  const entryTexts = recordTexts();

  /** The stored state, shared with the cache: read only. */
  function storedState(): RecentState {
    const text = readStoredText(storage, RECENT_STORAGE_KEY);
    if (text === null) return { entries: [] };
    if (known?.text === text) return known.state;
    let value: unknown;
    try {
      value = JSON.parse(text);
    } catch {
      return { entries: [] };
    }
    let state: RecentState = { entries: [] };
    if (Array.isArray(value)) state = { entries: value as RecentEntry[] };
    else if (isRecord(value) && Array.isArray(value.entries)) state = value as RecentState;
    known = { text, state };
    return state;
  }

  /** A copy the caller may change: the entries' texts kept for writing belong to the stored objects. */
  function loadRecentState(): RecentState {
    const state = storedState();
    return { ...state, entries: state.entries.map((entry) => (isRecord(entry) ? { ...entry } : entry)) };
  }

  function store(state: RecentState): void {
    const text = stateText(state, entryTexts.of);
    storage.setItem(RECENT_STORAGE_KEY, text);
    known = { text, state: { ...state, entries: [...state.entries] } };
  }

  /**
   * A refused write is tried once more without any cached copy: they are the one thing that can be
   * read again from disk. Refused again, the stored list stays as it was. Never throws.
   */
  function writeRecentState(state: RecentState): boolean {
    let first: unknown;
    try {
      store(state);
      return true;
    } catch (error) {
      first = error;
    }
    try {
      store({ ...state, entries: state.entries.map(withoutContent) });
      return true;
    } catch (second) {
      console.warn('[recent] write failed', first, second);
      return false;
    }
  }

  function listRecent(): RecentEntry[] {
    return entriesOf(storedState());
  }

  /** The copy of a map whose pictures alone outgrow the cache is counted without its pictures' text. */
  function fileCopyOf(doc: MapDocument): Promise<FileCopy> {
    const light = withoutPictureText(doc);
    if (light.bytes <= RECENT_CONTENT_MAX_BYTES)
      return encoder.fileCopy(compactJson(doc), RECENT_CONTENT_MAX_BYTES);
    return encoder.fileCopy(compactJson(light.doc), 0).then(({ size }) => ({ size: size + light.bytes }));
  }

  /**
   * Records the document as it is now; the entry is written once its file text is made. Never rejects:
   * the flows call it after the user's file was written or opened.
   */
  function recordRecent(doc: MapDocument, name: string, source: RecentSource): Promise<void> {
    const order = ++asked;
    let copy: Promise<FileCopy>;
    let entry: RecentEntry;
    try {
      copy = fileCopyOf(doc);
      entry = {
        id: doc.id,
        title: typeof doc.title === 'string' && doc.title !== '' ? doc.title : t('common.untitledDoc'),
        name,
        size: 0,
        nodeCount: Object.keys(doc.nodes).length,
        savedAt: now(),
        source,
      };
    } catch (error) {
      console.warn('[recent] write failed', error);
      return Promise.resolve();
    }
    // Handled below once the earlier records are written; until then it must not count as unhandled.
    copy.catch(() => {});
    const recorded = written
      .then(() => copy)
      .then(({ size, content }) => {
        if (order < clearedAt || order < (removedAt.get(entry.id) ?? 0)) return;
        entry.size = size;
        if (content !== undefined) entry.content = content;
        const state = storedState();
        const others = entriesOf(state).filter((other) => other.id !== entry.id);
        writeRecentState({ ...state, entries: [entry, ...others].slice(0, limitOf(state)) });
      })
      .catch((error: unknown) => console.warn('[recent] write failed', error));
    written = recorded;
    return recorded;
  }

  function removeRecent(id: string): void {
    removedAt.set(id, ++asked);
    const state = storedState();
    writeRecentState({ ...state, entries: entriesOf(state).filter((entry) => entry.id !== id) });
  }

  function clearRecent(): void {
    clearedAt = ++asked;
    writeRecentState({ ...storedState(), entries: [] });
  }

  /** Written also when nothing changed. */
  function setRecentLimit(n: number): void {
    const limit = clampRecentLimit(n);
    const state = storedState();
    const meta = isRecord(state.meta) ? state.meta : {};
    writeRecentState({ ...state, entries: entriesOf(state).slice(0, limit), meta: { ...meta, limit } });
  }

  function loadRecentDocument(id: string): MapDocument | null {
    const entry = listRecent().find((candidate) => candidate.id === id);
    if (entry?.content === undefined) return null;
    try {
      return parseDocument(entry.content);
    } catch {
      return null;
    }
  }

  return {
    loadRecentState,
    writeRecentState,
    listRecent,
    recordRecent,
    removeRecent,
    clearRecent,
    setRecentLimit,
    loadRecentDocument,
    formatRelativeTime: (savedAt: unknown) => formatRelativeTime(savedAt, now()),
    formatByteSize,
  };
}

export type RecentFiles = ReturnType<typeof createRecentFiles>;

/** The page's list, in the web view's local storage. */
export const recentFiles: RecentFiles = createRecentFiles();

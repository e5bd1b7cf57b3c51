// When the page's storage is full, a map's new snapshot takes the place of other maps' oldest ones, so
// old lists of maps never opened again cannot stop every map from keeping its history.
import { isQuotaError, isRecord, type PageStorage } from '../local/pageStorage';
import { isKnownTime } from '../recent/recentText';

export { isQuotaError };

interface StoredList {
  key: string;
  text: string;
  rows: unknown[];
}

export interface Drop {
  key: string;
  row: unknown;
}

const timeOf = (row: unknown) =>
  isRecord(row) && isKnownTime(row.savedAt) ? row.savedAt : -Number.MAX_VALUE;

/**
 * Which snapshots may go, in order: every list's older snapshots, oldest first across all lists, then each
 * list's newest, oldest first, so a map is left without history only when every older copy is gone. Rows
 * without a known time count as the oldest.
 */
export function dropOrder(lists: readonly { key: string; rows: readonly unknown[] }[]): Drop[] {
  const older: (Drop & { time: number })[] = [];
  const newest: (Drop & { time: number })[] = [];
  for (const { key, rows } of lists) {
    const byTime = rows.map((row) => ({ key, row, time: timeOf(row) })).sort((a, b) => a.time - b.time);
    older.push(...byTime.slice(0, -1));
    newest.push(...byTime.slice(-1));
  }
  const oldestFirst = (a: { time: number }, b: { time: number }) => a.time - b.time;
  return [...older.sort(oldestFirst), ...newest.sort(oldestFirst)].map(({ key, row }) => ({ key, row }));
}

/**
 * The storage refused a list even with every other map's snapshots gone. `tooLarge` when the list is one
 * snapshot longer than all the storage then holds, a size no room made among other data would take.
 */
export class StorageFullError extends Error {
  constructor(
    readonly tooLarge: boolean,
    refusal: unknown,
  ) {
    super(refusal instanceof Error ? refusal.message : String(refusal));
    // Still the storage's refusal for its quota, to whoever tells refusals apart by name.
    this.name = 'QuotaExceededError';
  }
}

function storedChars(storage: PageStorage): number {
  let used = 0;
  for (const key of storage.keys()) used += key.length + (storage.getItem(key)?.length ?? 0);
  return used;
}

function rowCount(text: string): number {
  try {
    const rows: unknown = JSON.parse(text);
    return Array.isArray(rows) ? rows.length : 0;
  } catch {
    return 0;
  }
}

function otherLists(storage: PageStorage, prefix: string, own: string): StoredList[] {
  const lists: StoredList[] = [];
  for (const key of storage.keys()) {
    if (!key.startsWith(prefix) || key === own) continue;
    const text = storage.getItem(key);
    if (text === null) continue;
    let rows: unknown;
    try {
      rows = JSON.parse(text);
    } catch {
      continue;
    }
    if (Array.isArray(rows) && rows.length > 0) lists.push({ key, text, rows });
  }
  return lists;
}

/**
 * Stores `text` under `key`. When the storage refuses it as full, the snapshots of the other lists under
 * `prefix` are dropped one by one in `dropOrder` until it fits; the list written keeps all its own. When it
 * cannot fit even then, the other lists are put back as they were and a `StorageFullError` is thrown:
 * nothing is lost for a copy that is not kept. `rowText` gives the JSON text of a row, so lists are written
 * again without escaping their payloads.
 */
export function storeMakingRoom(
  storage: PageStorage,
  prefix: string,
  key: string,
  text: string,
  rowText: (row: unknown) => string,
): void {
  let refusal: unknown;
  try {
    storage.setItem(key, text);
    return;
  } catch (error) {
    if (!isQuotaError(error)) throw error;
    refusal = error;
  }
  const lists = otherLists(storage, prefix, key);
  const rest = new Map(lists.map((list) => [list.key, list.rows]));
  for (const { key: other, row } of dropOrder(lists)) {
    const rows = rest.get(other)!.filter((candidate) => candidate !== row);
    rest.set(other, rows);
    try {
      // A shorter list fits where the longer one was; an emptied one goes.
      if (rows.length === 0) storage.removeItem(other);
      else storage.setItem(other, `[${rows.map(rowText).join(',')}]`);
      storage.setItem(key, text);
      return;
    } catch (error) {
      refusal = error;
      if (!isQuotaError(error)) break;
    }
  }
  for (const list of lists) {
    try {
      storage.setItem(list.key, list.text);
    } catch {
      // Its room was never given to the new list, so it is only ever refused for another cause.
    }
  }
  if (!isQuotaError(refusal)) throw refusal;
  throw new StorageFullError(rowCount(text) === 1 && text.length > storedChars(storage), refusal);
}

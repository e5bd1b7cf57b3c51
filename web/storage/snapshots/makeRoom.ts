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
 * Which snapshots may go, in order: every list's snapshots but its newest, oldest first across all lists.
 * A list is never emptied for another map's copy: each keeps its latest. Rows without a known time count
 * as the oldest.
 */
export function dropOrder(lists: readonly { key: string; rows: readonly unknown[] }[]): Drop[] {
  const older: (Drop & { time: number })[] = [];
  for (const { key, rows } of lists) {
    const byTime = rows.map((row) => ({ key, row, time: timeOf(row) })).sort((a, b) => a.time - b.time);
    older.push(...byTime.slice(0, -1));
  }
  return older.sort((a, b) => a.time - b.time).map(({ key, row }) => ({ key, row }));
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
    if (Array.isArray(rows) && rows.length > 1) lists.push({ key, text, rows });
  }
  return lists;
}

/**
 * Stores `text` under `key`. When the storage refuses it as full, the snapshots of the other lists under
 * `prefix` are dropped one by one in `dropOrder` until it fits, each list keeping its newest. When it cannot fit even then, the other
 * lists are put back as they were and the refusal is thrown: nothing is lost for a copy that is not kept.
 * `rowText` gives the JSON text of a row, so lists are written again without escaping their payloads.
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
      // A shorter list fits where the longer one was.
      storage.setItem(other, `[${rows.map(rowText).join(',')}]`);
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
  throw refusal;
}

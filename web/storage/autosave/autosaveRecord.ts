// The one crash-recovery slot: the active document as it stood at the last write.
import type { MapDocument } from '../../model/types';
import { isRecord, readStoredJson, type PageStorage } from '../local/pageStorage';

export const AUTOSAVE_STORAGE_KEY = 'qv_plan:autosave:v1';

export interface AutosaveRecord {
  doc: MapDocument;
  savedAt: number;
}

/** Only what recovery needs: a root id that names a topic record. */
export function isValidAutosaveRecord(value: unknown): value is AutosaveRecord {
  if (!isRecord(value) || !isRecord(value.doc)) return false;
  const { rootId, nodes } = value.doc;
  return (
    typeof rootId === 'string' &&
    rootId !== '' &&
    isRecord(nodes) &&
    Object.hasOwn(nodes, rootId) &&
    isRecord(nodes[rootId])
  );
}

export function readAutosave(storage: PageStorage): AutosaveRecord | null {
  const value = readStoredJson(storage, AUTOSAVE_STORAGE_KEY);
  return isValidAutosaveRecord(value) ? value : null;
}

/** The record in a text kept elsewhere than the page's storage; null when it is not JSON or not valid. */
export function parseAutosaveRecord(text: string): AutosaveRecord | null {
  try {
    const value: unknown = JSON.parse(text);
    return isValidAutosaveRecord(value) ? value : null;
  } catch {
    return null;
  }
}

/** Of two kept records, the one written later; an undated one loses. */
export function newerRecord(a: AutosaveRecord | null, b: AutosaveRecord | null): AutosaveRecord | null {
  if (!a || !b) return a ?? b;
  const at = (record: AutosaveRecord) => (Number.isFinite(record.savedAt) ? record.savedAt : -Infinity);
  return at(b) > at(a) ? b : a;
}

export function autosaveRecordText(doc: MapDocument, savedAt: number): string {
  const record: AutosaveRecord = { doc, savedAt };
  return JSON.stringify(record);
}

/** One overwriting write; throws when the storage refuses it, and the old record then stays. */
export function writeAutosave(storage: PageStorage, doc: MapDocument, savedAt: number): void {
  storage.setItem(AUTOSAVE_STORAGE_KEY, autosaveRecordText(doc, savedAt));
}

export function clearAutosave(storage: PageStorage): void {
  try {
    storage.removeItem(AUTOSAVE_STORAGE_KEY);
  } catch {
    // Nothing to do: the record is offered again at the next start.
  }
}

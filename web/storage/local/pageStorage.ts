// The web view's local storage behind one narrow face, so that tests can hand in a storage that fails.

export interface PageStorage {
  getItem(key: string): string | null;
  /** Throws when the storage refuses the value (a full quota), leaving the stored value as it was. */
  setItem(key: string, value: string): void;
  removeItem(key: string): void;
  /** Every stored key, in no particular order. */
  keys(): string[];
}

// Looked up on every call: merely touching `localStorage` throws where the page may not use storage.
const storage = (): Storage => globalThis.localStorage;

export const pageLocalStorage: PageStorage = {
  getItem: (key) => storage().getItem(key),
  setItem: (key, value) => storage().setItem(key, value),
  removeItem: (key) => storage().removeItem(key),
  keys: () => Object.keys(storage()),
};

/** The stored text, or null when there is none or the storage cannot be read. */
export function readStoredText(store: PageStorage, key: string): string | null {
  try {
    return store.getItem(key);
  } catch {
    return null;
  }
}

/** The stored text read as JSON; undefined when it is missing, unreadable or not JSON. */
export function readStoredJson(store: PageStorage, key: string): unknown {
  const text = readStoredText(store, key);
  if (text === null) return undefined;
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return undefined;
  }
}

export function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

export interface RecordTexts {
  /** The JSON text of `value`, made once per record object. */
  of(value: unknown): string;
  /** Gives `record` a text made another way; it must be what `JSON.stringify` makes of it. */
  set(record: object, text: string): void;
}

/** JSON texts of the records of a stored list, kept so that writing the list again only joins them. */
export function recordTexts(): RecordTexts {
  const texts = new WeakMap<object, string>();
  return {
    of(value) {
      const cached = isRecord(value) ? texts.get(value) : undefined;
      if (cached !== undefined) return cached;
      const text = JSON.stringify(value) ?? 'null';
      if (isRecord(value)) texts.set(value, text);
      return text;
    },
    set: (record, text) => void texts.set(record, text),
  };
}

/** The storage refused a value for its quota (the names and codes engines have used for it). */
export function isQuotaError(error: unknown): boolean {
  if (!isRecord(error) && !(error instanceof Error)) return false;
  const { name, code } = error as { name?: unknown; code?: unknown };
  return (
    name === 'QuotaExceededError' || name === 'NS_ERROR_DOM_QUOTA_REACHED' || code === 22 || code === 1014
  );
}

import type { Locale } from './messages';

export const LOCALE_STORAGE_KEY = 'qv_plan:locale:v1';

type Listener = () => void;

function readStoredLocale(): Locale | null {
  try {
    const stored = globalThis.localStorage?.getItem(LOCALE_STORAGE_KEY);
    return stored === 'zh' || stored === 'en' ? stored : null;
  } catch {
    // Storage refused: behave as if nothing was stored.
    return null;
  }
}

export function detectLocale(): Locale {
  const stored = readStoredLocale();
  if (stored) return stored;
  const nav: { language?: string } | undefined = globalThis.navigator;
  if (!nav) return 'zh';
  return String(nav.language ?? '')
    .toLowerCase()
    .startsWith('zh')
    ? 'zh'
    : 'en';
}

let current: Locale = detectLocale();
const listeners = new Set<Listener>();

export function getLocale(): Locale {
  return current;
}

export function setLocale(code: Locale): void {
  // Only the two tables exist; anything else would leave no current table.
  if (code !== 'zh' && code !== 'en') return;
  if (code === current) return;
  current = code;
  try {
    globalThis.localStorage?.setItem(LOCALE_STORAGE_KEY, code);
  } catch {
    // The switch still holds for this run.
  }
  for (const listener of [...listeners]) listener();
}

export function subscribeLocale(listener: Listener): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

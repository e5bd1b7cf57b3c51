// The theme preference ("qv-theme") and the attribute that puts the dark tokens in force.

export const THEME_STORAGE_KEY = 'qv-theme';
export const DARK_SCHEME_QUERY = '(prefers-color-scheme: dark)';

export type Theme = 'light' | 'dark';
/** "system", "light" or "dark" as written by the page; any other stored string is kept and means light. */
export type ThemePreference = string;

/** The page's local storage; undefined where merely touching it throws. */
export function pageStorage(): Storage | undefined {
  try {
    return typeof localStorage === 'undefined' ? undefined : localStorage;
  } catch {
    return undefined;
  }
}

export function readThemePreference(storage: Pick<Storage, 'getItem'> | undefined): ThemePreference {
  try {
    return storage?.getItem(THEME_STORAGE_KEY) ?? 'system';
  } catch {
    return 'system';
  }
}

export function writeThemePreference(
  storage: Pick<Storage, 'setItem'> | undefined,
  pref: ThemePreference,
): void {
  try {
    storage?.setItem(THEME_STORAGE_KEY, pref);
  } catch {
    // The preference still holds for this page; nothing is reported.
  }
}

export function nextPreference(pref: ThemePreference): ThemePreference {
  return pref === 'dark' ? 'light' : 'dark';
}

export function resolveTheme(pref: ThemePreference, system: Theme): Theme {
  if (pref === 'system') return system;
  return pref === 'dark' ? 'dark' : 'light';
}

export function systemTheme(): Theme {
  return typeof matchMedia === 'function' && matchMedia(DARK_SCHEME_QUERY).matches ? 'dark' : 'light';
}

export function applyTheme(theme: string, root: HTMLElement = document.documentElement): void {
  if (theme === 'dark') root.setAttribute('data-theme', 'dark');
  else root.removeAttribute('data-theme');
}

/**
 * Puts the stored preference in force at once. The page script runs it before React draws, so the first
 * frame already has the right colours; the application root applies it again at its start-up step.
 */
export function applyStoredTheme(storage: Pick<Storage, 'getItem'> | undefined = pageStorage()): void {
  applyTheme(resolveTheme(readThemePreference(storage), systemTheme()));
}

import { useCallback, useEffect, useState } from 'react';
import {
  applyTheme,
  DARK_SCHEME_QUERY,
  nextPreference,
  readThemePreference,
  resolveTheme,
  systemTheme,
  writeThemePreference,
  type ThemePreference,
} from './themePreference';

function pageStorage(): Storage | undefined {
  try {
    return typeof localStorage === 'undefined' ? undefined : localStorage;
  } catch {
    return undefined;
  }
}

export interface ThemePreferenceControls {
  pref: ThemePreference;
  setPreference: (pref: ThemePreference) => void;
  toggle: () => void;
}

/** Read once at the first drawing; changed only through `setPreference`. */
export function useThemePreference(): ThemePreferenceControls {
  const [pref, setPref] = useState<ThemePreference>(() => readThemePreference(pageStorage()));
  const setPreference = useCallback((next: ThemePreference) => {
    setPref(next);
    writeThemePreference(pageStorage(), next);
  }, []);
  const toggle = useCallback(() => {
    setPref((current) => {
      const next = nextPreference(current);
      writeThemePreference(pageStorage(), next);
      return next;
    });
  }, []);
  return { pref, setPreference, toggle };
}

/**
 * Puts the preference in force and, while it is "system", follows the system colour scheme.
 * Called by the application root at its place among the start-up steps.
 */
export function useAppliedTheme(pref: ThemePreference): void {
  useEffect(() => {
    applyTheme(resolveTheme(pref, systemTheme()));
    if (pref !== 'system' || typeof matchMedia !== 'function') return;
    const query = matchMedia(DARK_SCHEME_QUERY);
    const follow = () => applyTheme(systemTheme());
    query.addEventListener('change', follow);
    return () => query.removeEventListener('change', follow);
  }, [pref]);
}

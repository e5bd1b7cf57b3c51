import { useEffect, useState } from 'react';
import { useStore, type StoreApi } from 'zustand';
import { createStore } from 'zustand/vanilla';
import type { ThemeState } from '../../canvas/editor/editor';
import {
  applyTheme,
  DARK_SCHEME_QUERY,
  nextPreference,
  pageStorage,
  readThemePreference,
  resolveTheme,
  systemTheme,
  writeThemePreference,
} from './themePreference';

/** The stored preference, read once when the store is made; changed only through its actions. */
export function createThemePreference(storage: Storage | undefined = pageStorage()): StoreApi<ThemeState> {
  return createStore<ThemeState>()((set, get) => ({
    pref: readThemePreference(storage),
    setPreference: (pref) => {
      set({ pref });
      writeThemePreference(storage, pref);
    },
    toggle: () => get().setPreference(nextPreference(get().pref)),
  }));
}

/** The preference and its actions, redrawing when it changes; a store of its own unless one is given. */
export function useThemePreference(store?: StoreApi<ThemeState>): ThemeState {
  const [own] = useState(() => store ?? createThemePreference());
  return useStore(store ?? own);
}

/**
 * Puts the preference in force and, while it is "system", follows the system colour scheme.
 * Called by the application root at its place among the start-up steps.
 */
export function useAppliedTheme(pref: string): void {
  useEffect(() => {
    applyTheme(resolveTheme(pref, systemTheme()));
    if (pref !== 'system' || typeof matchMedia !== 'function') return;
    const query = matchMedia(DARK_SCHEME_QUERY);
    const follow = () => applyTheme(systemTheme());
    query.addEventListener('change', follow);
    return () => query.removeEventListener('change', follow);
  }, [pref]);
}

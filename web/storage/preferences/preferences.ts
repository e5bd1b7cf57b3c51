// Holds the preferences for the run: every change is stored at once and says what it asks to apply.
import { pageLocalStorage, type PageStorage } from '../local/pageStorage';
import { recentFiles } from '../recent/recentFiles';
import {
  applyNodeFontSize,
  DEFAULT_SETTINGS,
  loadSettings,
  saveSettings,
  type AppSettings,
} from './settings';

export interface PreferencesOptions {
  storage?: PageStorage;
  setRecentLimit?: (n: number) => void;
  applyNodeFontSize?: (px: number) => void;
}

export interface Preferences {
  current(): AppSettings;
  /** Once, when the root is first shown, before the autosave's recovery prompt. */
  applyAtStart(): AppSettings;
  /** No check of the values: the dialog offers only allowed ones. */
  update(partial: Partial<AppSettings>): AppSettings;
  /** The language is not part of the record and stays as it is. */
  reset(): AppSettings;
}

export function createPreferences({
  storage = pageLocalStorage,
  setRecentLimit = recentFiles.setRecentLimit,
  applyNodeFontSize: applyFontSize = applyNodeFontSize,
}: PreferencesOptions = {}): Preferences {
  let settings = loadSettings(storage);
  return {
    current: () => settings,
    applyAtStart() {
      applyFontSize(settings.nodeFontSizePx);
      setRecentLimit(settings.recentLimit);
      return settings;
    },
    update(partial) {
      settings = { ...settings, ...partial };
      saveSettings(storage, settings);
      if (partial.nodeFontSizePx !== undefined) applyFontSize(settings.nodeFontSizePx);
      if (partial.recentLimit !== undefined) setRecentLimit(settings.recentLimit);
      return settings;
    },
    reset() {
      settings = { ...DEFAULT_SETTINGS };
      saveSettings(storage, settings);
      applyFontSize(settings.nodeFontSizePx);
      setRecentLimit(settings.recentLimit);
      return settings;
    },
  };
}

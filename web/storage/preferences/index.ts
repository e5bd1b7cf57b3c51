// The preferences record, `useSettings` for the application root and `SettingsModal`, the dialog.
export {
  AUTOSAVE_INTERVAL_CHOICES,
  NODE_FONT_SIZES,
  RECENT_LIMIT_CHOICES,
  DEFAULT_SETTINGS,
  SETTINGS_STORAGE_KEY,
  sanitizeSettings,
  loadSettings,
  saveSettings,
  formatAutosaveInterval,
  applyNodeFontSize,
  type AppSettings,
} from './settings';
export { createPreferences, type Preferences, type PreferencesOptions } from './preferences';
export { useSettings, type UseSettings } from './useSettings';
export { SettingsModal, type SettingsModalProps } from './SettingsModal';

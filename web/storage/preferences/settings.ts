// The preferences record: the autosave period, the topic font size and the recent list's length.
import { t } from '../../i18n';
import { isRecord, readStoredJson, type PageStorage } from '../local/pageStorage';

export const SETTINGS_STORAGE_KEY = 'qv_plan:settings:v1';

export const AUTOSAVE_INTERVAL_CHOICES = [0, 5000, 10000, 30000, 60000] as const;
export const NODE_FONT_SIZES = [12, 13, 14, 16, 18] as const;
/** What the dialog offers; any whole number from 1 to 30 is accepted when read. */
export const RECENT_LIMIT_CHOICES = [5, 10, 15, 20, 30] as const;

export interface AppSettings {
  autosaveIntervalMs: number;
  nodeFontSizePx: number;
  recentLimit: number;
}

export const DEFAULT_SETTINGS: Readonly<AppSettings> = Object.freeze({
  autosaveIntervalMs: 10000,
  nodeFontSizePx: 14,
  recentLimit: 10,
});

const isOneOf = (choices: readonly number[], value: unknown): value is number =>
  typeof value === 'number' && choices.includes(value);

/** Each key falls back to its default on its own; only JSON numbers count. */
export function sanitizeSettings(value: unknown): AppSettings {
  const settings = { ...DEFAULT_SETTINGS };
  if (!isRecord(value)) return settings;
  if (isOneOf(AUTOSAVE_INTERVAL_CHOICES, value.autosaveIntervalMs)) {
    settings.autosaveIntervalMs = value.autosaveIntervalMs;
  }
  if (isOneOf(NODE_FONT_SIZES, value.nodeFontSizePx)) settings.nodeFontSizePx = value.nodeFontSizePx;
  const limit = value.recentLimit;
  if (typeof limit === 'number' && limit >= 1 && limit <= 30) settings.recentLimit = Math.floor(limit);
  return settings;
}

export function loadSettings(storage: PageStorage): AppSettings {
  const value = readStoredJson(storage, SETTINGS_STORAGE_KEY);
  return value === undefined ? { ...DEFAULT_SETTINGS } : sanitizeSettings(value);
}

/** A refused write is logged; the settings still apply for the rest of the run. */
export function saveSettings(storage: PageStorage, settings: AppSettings): boolean {
  try {
    storage.setItem(SETTINGS_STORAGE_KEY, JSON.stringify(settings));
    return true;
  } catch (error) {
    console.warn('[settings] write failed', error);
    return false;
  }
}

export function formatAutosaveInterval(ms: number): string {
  if (ms === 0) return t('settings.off');
  if (ms < 60_000) return t('settings.everyNSec', { n: Math.round(ms / 1000) });
  return t('settings.everyNMin', { n: Math.round(ms / 60_000) });
}

export const NODE_FONT_SIZE_PROPERTY = '--node-font-size';

/** The style sheet sizes topic text from this property, root topics 2 px larger. */
export function applyNodeFontSize(px: number, root: HTMLElement = document.documentElement): void {
  root.style.setProperty(NODE_FONT_SIZE_PROPERTY, `${px}px`);
}

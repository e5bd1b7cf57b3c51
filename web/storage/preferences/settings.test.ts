// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { getLocale, setLocale } from '../../i18n';
import { docFrom } from '../../model/testing/fixtures';
import { MemoryStorage } from '../local/testing/memoryStorage';
import { createRecentFiles } from '../recent/recentFiles';
import { createPreferences } from './preferences';
import {
  applyNodeFontSize,
  DEFAULT_SETTINGS,
  formatAutosaveInterval,
  loadSettings,
  sanitizeSettings,
  SETTINGS_STORAGE_KEY,
} from './settings';

beforeEach(() => setLocale('en'));
afterEach(() => {
  vi.restoreAllMocks();
  document.documentElement.removeAttribute('style');
});

describe('sanitizeSettings', () => {
  it.each([
    ['nothing usable', null, [10000, 14, 10]],
    ['a list', [5000], [10000, 14, 10]],
    ['a text', 'x', [10000, 14, 10]],
    ['allowed values', { autosaveIntervalMs: 0, nodeFontSizePx: 18, recentLimit: 30 }, [0, 18, 30]],
    [
      'a period not offered and a good size',
      { autosaveIntervalMs: 7000, nodeFontSizePx: 16 },
      [10000, 16, 10],
    ],
    ['a size not offered', { nodeFontSizePx: 15 }, [10000, 14, 10]],
    ['a fractional limit', { recentLimit: 12.7 }, [10000, 14, 12]],
    ['a limit of 0', { recentLimit: 0 }, [10000, 14, 10]],
    ['a limit of 31', { recentLimit: 31 }, [10000, 14, 10]],
    ['a limit above 30 by a fraction', { recentLimit: 30.9 }, [10000, 14, 10]],
    [
      'numbers stored as text',
      { autosaveIntervalMs: '5000', nodeFontSizePx: '12', recentLimit: '10' },
      [10000, 14, 10],
    ],
  ])('reads %s', (_name, value, [autosaveIntervalMs, nodeFontSizePx, recentLimit]) => {
    expect(sanitizeSettings(value)).toEqual({ autosaveIntervalMs, nodeFontSizePx, recentLimit });
  });

  it('drops every other key and keeps its own order', () => {
    const settings = sanitizeSettings({ recentLimit: 5, theme: 'dark', autosaveIntervalMs: 5000 });
    expect(Object.keys(settings)).toEqual(['autosaveIntervalMs', 'nodeFontSizePx', 'recentLimit']);
  });

  it('gives the defaults for a missing record and for text that is not JSON', () => {
    expect(loadSettings(new MemoryStorage())).toEqual(DEFAULT_SETTINGS);
    expect(loadSettings(new MemoryStorage({ [SETTINGS_STORAGE_KEY]: '{"recentLimit":' }))).toEqual(
      DEFAULT_SETTINGS,
    );
  });
});

describe('formatAutosaveInterval and the font size', () => {
  it.each([
    [0, 'Off'],
    [5000, 'Every 5s'],
    [30000, 'Every 30s'],
    [59_499, 'Every 59s'],
    [60000, 'Every 1m'],
    [90000, 'Every 2m'],
  ])('%i ms reads %s', (ms, text) => {
    expect(formatAutosaveInterval(ms)).toBe(text);
  });

  it('sets the custom property on the root element', () => {
    applyNodeFontSize(18);
    expect(document.documentElement.style.getPropertyValue('--node-font-size')).toBe('18px');
  });
});

async function setup(stored?: object, entries = 0) {
  const storage = new MemoryStorage(stored ? { [SETTINGS_STORAGE_KEY]: JSON.stringify(stored) } : {});
  const recent = createRecentFiles({ storage });
  recent.setRecentLimit(30);
  for (let i = 0; i < entries; i += 1)
    await recent.recordRecent({ ...docFrom({ r: [] }), id: `doc_${i}` }, 'x', 'open');
  const preferences = createPreferences({ storage, setRecentLimit: recent.setRecentLimit });
  const fontSize = () => document.documentElement.style.getPropertyValue('--node-font-size');
  const stored_ = () => JSON.parse(storage.getItem(SETTINGS_STORAGE_KEY) ?? 'null');
  return { storage, recent, preferences, fontSize, stored: stored_ };
}

describe('the preferences of a run', () => {
  it('applies the font size and trims the recent list at start', async () => {
    const { preferences, recent, fontSize } = await setup(undefined, 12);
    expect(preferences.applyAtStart()).toEqual(DEFAULT_SETTINGS);
    expect(fontSize()).toBe('14px');
    expect(recent.listRecent()).toHaveLength(10);
  });

  it('trims to a stored limit of 12.7 as 12', async () => {
    const { preferences, recent } = await setup({ recentLimit: 12.7 }, 15);
    preferences.applyAtStart();
    expect(recent.listRecent()).toHaveLength(12);
  });

  it('stores every change at once and applies only what it names', async () => {
    const { preferences, recent, fontSize, stored } = await setup(undefined, 8);
    preferences.applyAtStart();
    expect(preferences.update({ recentLimit: 5 })).toMatchObject({ recentLimit: 5 });
    expect(recent.listRecent().map((e) => e.id)).toEqual(['doc_7', 'doc_6', 'doc_5', 'doc_4', 'doc_3']);
    preferences.update({ nodeFontSizePx: 18 });
    expect(fontSize()).toBe('18px');
    document.documentElement.removeAttribute('style');
    preferences.update({ autosaveIntervalMs: 0 });
    expect(fontSize()).toBe('');
    expect(stored()).toEqual({ autosaveIntervalMs: 0, nodeFontSizePx: 18, recentLimit: 5 });
  });

  it('resets to the defaults, keeping the language', async () => {
    const { preferences, recent, fontSize, stored } = await setup(
      { nodeFontSizePx: 18, recentLimit: 20 },
      15,
    );
    setLocale('zh');
    expect(preferences.reset()).toEqual(DEFAULT_SETTINGS);
    expect(stored()).toEqual(DEFAULT_SETTINGS);
    expect(fontSize()).toBe('14px');
    expect(recent.listRecent()).toHaveLength(10);
    expect(getLocale()).toBe('zh');
  });

  it('keeps a refused change for the run, warns, and leaves the stored record as it was', async () => {
    const { preferences, storage } = await setup({ nodeFontSizePx: 13 });
    const before = storage.getItem(SETTINGS_STORAGE_KEY);
    storage.refuseWrites((key) => key === SETTINGS_STORAGE_KEY);
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    expect(preferences.update({ nodeFontSizePx: 16 }).nodeFontSizePx).toBe(16);
    expect(preferences.current().nodeFontSizePx).toBe(16);
    expect(warn).toHaveBeenCalledWith(
      '[settings] write failed',
      expect.objectContaining({ name: 'QuotaExceededError' }),
    );
    expect(storage.getItem(SETTINGS_STORAGE_KEY)).toBe(before);
  });
});

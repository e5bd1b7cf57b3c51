// @vitest-environment happy-dom
import { describe, expect, it } from 'vitest';
import {
  applyTheme,
  nextPreference,
  readThemePreference,
  resolveTheme,
  THEME_STORAGE_KEY,
  writeThemePreference,
} from './themePreference';

const throwing = {
  getItem: () => {
    throw new Error('denied');
  },
  setItem: () => {
    throw new Error('full');
  },
};

describe('theme preference', () => {
  it('reads "system" when absent or unreadable and the stored string otherwise', () => {
    localStorage.clear();
    expect(readThemePreference(localStorage)).toBe('system');
    expect(readThemePreference(throwing)).toBe('system');
    localStorage.setItem(THEME_STORAGE_KEY, 'foo');
    expect(readThemePreference(localStorage)).toBe('foo');
  });

  it('ignores a failed write', () => {
    expect(() => writeThemePreference(throwing, 'dark')).not.toThrow();
  });

  it.each([
    ['system', 'dark', 'dark'],
    ['system', 'light', 'light'],
    ['dark', 'light', 'dark'],
    ['light', 'dark', 'light'],
    ['foo', 'dark', 'light'],
    ['', 'dark', 'light'],
  ] as const)('preference %j with the system %s gives %s', (pref, system, theme) => {
    expect(resolveTheme(pref, system)).toBe(theme);
  });

  it('toggles to dark from anything but dark, so "system" never comes back', () => {
    expect(['system', 'light', 'foo', 'dark'].map(nextPreference)).toEqual(['dark', 'dark', 'dark', 'light']);
  });

  it('sets the attribute only for dark', () => {
    const root = document.documentElement;
    applyTheme('dark', root);
    expect(root.getAttribute('data-theme')).toBe('dark');
    applyTheme('light', root);
    expect(root.hasAttribute('data-theme')).toBe(false);
  });
});

// @vitest-environment happy-dom
import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { THEME_STORAGE_KEY } from './themePreference';
import { useAppliedTheme, useThemePreference } from './useThemePreference';

// A colour-scheme query whose answer the test changes, as a user switching the system setting would.
let systemDark = false;
const listeners = new Set<() => void>();
function setSystemDark(dark: boolean) {
  systemDark = dark;
  for (const listener of listeners) listener();
}

beforeEach(() => {
  localStorage.clear();
  systemDark = false;
  listeners.clear();
  vi.stubGlobal('matchMedia', (query: string) => ({
    media: query,
    get matches() {
      return systemDark;
    },
    addEventListener: (_type: string, fn: () => void) => listeners.add(fn),
    removeEventListener: (_type: string, fn: () => void) => listeners.delete(fn),
  }));
});
afterEach(() => vi.unstubAllGlobals());

function useTheme() {
  const controls = useThemePreference();
  useAppliedTheme(controls.pref);
  return controls;
}

const theme = () => document.documentElement.getAttribute('data-theme');

describe('useThemePreference', () => {
  it('follows the system while nothing is stored', () => {
    setSystemDark(true);
    const { result } = renderHook(useTheme);
    expect(result.current.pref).toBe('system');
    expect(theme()).toBe('dark');
    act(() => setSystemDark(false));
    expect(theme()).toBeNull();
  });

  it('stores dark on the first toggle even under a dark system, then light, and stops following', () => {
    setSystemDark(true);
    const { result } = renderHook(useTheme);
    act(() => result.current.toggle());
    expect(localStorage.getItem(THEME_STORAGE_KEY)).toBe('dark');
    expect(theme()).toBe('dark');
    act(() => result.current.toggle());
    expect(localStorage.getItem(THEME_STORAGE_KEY)).toBe('light');
    expect(theme()).toBeNull();
    expect(listeners.size).toBe(0);
    act(() => setSystemDark(true));
    expect(theme()).toBeNull();
  });

  it('keeps a preference whose write fails for the running page', () => {
    const { result } = renderHook(useTheme);
    const setItem = vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new Error('quota');
    });
    act(() => result.current.setPreference('dark'));
    setItem.mockRestore();
    expect(result.current.pref).toBe('dark');
    expect(theme()).toBe('dark');
  });
});

// @vitest-environment happy-dom
import { act, cleanup, renderHook } from '@testing-library/react';
import { StrictMode } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { MemoryStorage } from '../local/testing/memoryStorage';
import { SETTINGS_STORAGE_KEY } from './settings';
import { useSettings } from './useSettings';

afterEach(cleanup);

describe('useSettings', () => {
  it('applies the stored font size and limit once on the first showing, then follows every change', () => {
    const storage = new MemoryStorage({ [SETTINGS_STORAGE_KEY]: '{"nodeFontSizePx":16,"recentLimit":12.7}' });
    const setRecentLimit = vi.fn();
    const applyNodeFontSize = vi.fn();
    const { result } = renderHook(() => useSettings({ storage, setRecentLimit, applyNodeFontSize }), {
      wrapper: StrictMode,
    });
    expect(result.current.settings).toEqual({
      autosaveIntervalMs: 10000,
      nodeFontSizePx: 16,
      recentLimit: 12,
    });
    expect(applyNodeFontSize.mock.calls).toEqual([[16]]);
    expect(setRecentLimit.mock.calls).toEqual([[12]]);

    act(() => result.current.update({ autosaveIntervalMs: 0 }));
    expect(result.current.settings.autosaveIntervalMs).toBe(0);
    expect(applyNodeFontSize).toHaveBeenCalledTimes(1);
    act(() => result.current.reset());
    expect(result.current.settings).toEqual({
      autosaveIntervalMs: 10000,
      nodeFontSizePx: 14,
      recentLimit: 10,
    });
    expect(applyNodeFontSize).toHaveBeenLastCalledWith(14);
    expect(setRecentLimit).toHaveBeenLastCalledWith(10);
  });
});

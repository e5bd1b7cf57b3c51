import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { HISTORY_SIGN_DELAY_MS, withSign } from './historyWork';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('withSign', () => {
  it('shows the sign once the work outlasts a moment, until it settles or fails', async () => {
    const shown: string[] = [];
    const begin = () => {
      shown.push('begin');
      return () => shown.push('end');
    };
    let finish: (value: string) => void = () => {};
    const long = withSign(() => new Promise<string>((resolve) => (finish = resolve)), begin);
    vi.advanceTimersByTime(HISTORY_SIGN_DELAY_MS - 1);
    expect(shown).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(shown).toEqual(['begin']);
    finish('done');
    await expect(long).resolves.toBe('done');
    expect(shown).toEqual(['begin', 'end']);

    // A quick one shows none; a failure ends the sign too.
    await withSign(() => Promise.resolve(1), begin);
    vi.advanceTimersByTime(HISTORY_SIGN_DELAY_MS * 2);
    expect(shown).toEqual(['begin', 'end']);
    let fail: (error: Error) => void = () => {};
    const failing = withSign(() => new Promise((_, reject) => (fail = reject)), begin);
    vi.advanceTimersByTime(HISTORY_SIGN_DELAY_MS);
    fail(new Error('disk full'));
    await expect(failing).rejects.toThrow('disk full');
    expect(shown).toEqual(['begin', 'end', 'begin', 'end']);
  });
});

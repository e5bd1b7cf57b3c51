import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

// The language is detected when the module loads, so each case loads a fresh copy.
async function loadLocale() {
  vi.resetModules();
  return import('./locale');
}

class MemoryStorage {
  data = new Map<string, string>();
  failRead = false;
  failWrite = false;
  writes = 0;
  getItem(key: string): string | null {
    if (this.failRead) throw new Error('denied');
    return this.data.get(key) ?? null;
  }
  setItem(key: string, value: string): void {
    this.writes += 1;
    if (this.failWrite) throw new Error('quota');
    this.data.set(key, value);
  }
}

let storage: MemoryStorage;

beforeEach(() => {
  storage = new MemoryStorage();
  vi.stubGlobal('localStorage', storage);
});
afterEach(() => vi.unstubAllGlobals());

describe('detectLocale', () => {
  it.each([
    [null, 'zh-CN', 'zh'],
    [null, 'zh-TW', 'zh'],
    [null, 'ZH-hk', 'zh'],
    [null, 'en-US', 'en'],
    [null, 'fr', 'en'],
    [null, 'ja', 'en'],
    [null, '', 'en'],
    ['en', 'zh-CN', 'en'],
    ['zh', 'en-US', 'zh'],
    ['EN', 'zh-CN', 'zh'],
    ['en-US', 'zh-CN', 'zh'],
    ['"en"', 'fr', 'en'],
  ])('stored %j, browser %j gives %s', async (stored, language, expected) => {
    if (stored !== null) storage.data.set('qv_plan:locale:v1', stored);
    vi.stubGlobal('navigator', { language });
    const { detectLocale, getLocale } = await loadLocale();
    expect(detectLocale()).toBe(expected);
    expect(getLocale()).toBe(expected);
    // Detection never stores anything.
    expect(storage.writes).toBe(0);
  });

  it('ignores a storage that refuses to read', async () => {
    storage.failRead = true;
    vi.stubGlobal('navigator', { language: 'en-GB' });
    const { detectLocale } = await loadLocale();
    expect(detectLocale()).toBe('en');
  });

  it('falls back to Chinese without a navigator or storage', async () => {
    vi.stubGlobal('navigator', undefined);
    vi.stubGlobal('localStorage', undefined);
    const { detectLocale } = await loadLocale();
    expect(detectLocale()).toBe('zh');
  });
});

describe('setLocale', () => {
  it('switches, stores the bare code and calls listeners in order; the same code does nothing', async () => {
    vi.stubGlobal('navigator', { language: 'zh-CN' });
    const { setLocale, getLocale, subscribeLocale } = await loadLocale();
    const calls: string[] = [];
    const first = () => calls.push(`first:${getLocale()}`);
    subscribeLocale(first);
    subscribeLocale(first);
    const stop = subscribeLocale(() => calls.push('second'));

    setLocale('zh');
    expect(storage.writes).toBe(0);
    expect(calls).toEqual([]);

    setLocale('en');
    expect(getLocale()).toBe('en');
    expect(storage.data.get('qv_plan:locale:v1')).toBe('en');
    expect(calls).toEqual(['first:en', 'second']);

    stop();
    setLocale('zh');
    expect(calls).toEqual(['first:en', 'second', 'first:zh']);
  });

  it('still switches for this run when the write fails, and ignores unknown codes', async () => {
    vi.stubGlobal('navigator', { language: 'zh-CN' });
    storage.failWrite = true;
    const { setLocale, getLocale } = await loadLocale();
    expect(() => setLocale('en')).not.toThrow();
    expect(getLocale()).toBe('en');
    setLocale('fr' as 'en');
    expect(getLocale()).toBe('en');
  });
});

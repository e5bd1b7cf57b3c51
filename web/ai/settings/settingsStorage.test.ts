// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { AiProvider, AiSettings } from './aiSettings';

const KEY = 'qv_plan:ai:v1';
const SECRET = 'sk-test-5a1d9c0ffee';

type StorageModule = typeof import('./settingsStorage');

/** A fresh copy of the modules, as after a reload of the page. */
async function reloadPage(): Promise<StorageModule> {
  vi.resetModules();
  return import('./settingsStorage');
}

interface FakeShell {
  secrets: Map<string, string>;
  calls: [string, Record<string, string>][];
  /** Milliseconds each call waits before it is answered. */
  delay: (command: string, args: Record<string, string>) => number;
  failing: boolean;
}

/** The page side of the desktop program's credential commands, answering from a map. */
function desktopShell(): FakeShell {
  const shell: FakeShell = { secrets: new Map(), calls: [], delay: () => 0, failing: false };
  (globalThis as Record<string, unknown>).__SHELL_INTERNALS__ = {
    invoke: async (command: string, args: Record<string, string>) => {
      shell.calls.push([command, args]);
      await new Promise((wake) => setTimeout(wake, shell.delay(command, args)));
      if (shell.failing) throw 'secret service unavailable';
      if (command === 'plugin:credentials|set') shell.secrets.set(args.name, args.secret);
      else if (command === 'plugin:credentials|delete') shell.secrets.delete(args.name);
      else if (command === 'plugin:credentials|get') return shell.secrets.get(args.name) ?? null;
      return null;
    },
  };
  return shell;
}

const compatible = (id: string, extra: Partial<AiProvider> = {}): AiProvider => ({
  id,
  label: `Provider ${id}`,
  kind: 'openai-compatible',
  endpoint: 'https://api.example.com',
  model: 'm',
  ...extra,
});

const record = (...providers: AiProvider[]): AiSettings => ({
  providers,
  activeProviderId: providers[0]?.id ?? null,
});

const stored = () => localStorage.getItem(KEY) ?? '';
const settle = () => new Promise((wake) => setTimeout(wake, 0));

beforeEach(() => localStorage.clear());
afterEach(() => {
  delete (globalThis as Record<string, unknown>).__SHELL_INTERNALS__;
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe('the stored record', () => {
  it('never holds the key or credential headers, in the browser or the desktop program', async () => {
    for (const inShell of [false, true]) {
      localStorage.clear();
      const shell = inShell ? desktopShell() : null;
      const { saveAiSettings, loadAiSettings } = await reloadPage();
      const headers = { Authorization: `Bearer ${SECRET}-h`, 'X-Api-Key': `${SECRET}-x`, 'X-Trace': 'on' };
      saveAiSettings(record(compatible('p_1', { apiKey: SECRET, extraHeaders: headers })));
      expect(stored()).not.toContain(SECRET);
      expect(JSON.parse(stored())).toEqual({
        providers: [
          {
            id: 'p_1',
            label: 'Provider p_1',
            kind: 'openai-compatible',
            endpoint: 'https://api.example.com',
            model: 'm',
            extraHeaders: { 'X-Trace': 'on' },
          },
        ],
        activeProviderId: 'p_1',
      });
      expect(loadAiSettings().providers[0]).toMatchObject({ apiKey: SECRET, extraHeaders: headers });
      if (shell) {
        const { secretWritesSettled } = await import('./secretVault');
        await secretWritesSettled();
        expect(shell.secrets.get('ai-provider/p_1')).toBe(SECRET);
        expect(JSON.parse(shell.secrets.get('ai-provider/p_1/headers') ?? '')).toEqual({
          Authorization: headers.Authorization,
          'X-Api-Key': headers['X-Api-Key'],
        });
      }
    }
  });

  it('in a plain browser keeps the key for the life of the page only', async () => {
    const first = await reloadPage();
    first.saveAiSettings(record(compatible('p_1', { apiKey: SECRET })));
    const { loadAiSettings } = await reloadPage();
    const { isAiReady } = await import('./aiSettings');
    const after = loadAiSettings();
    expect(after.providers[0].apiKey).toBeUndefined();
    expect(after.providers[0].label).toBe('Provider p_1');
    expect(isAiReady(after)).toBe(false);
  });

  it('reads bad text as the default and leaves it until the next save; reports a failed write', async () => {
    const { loadAiSettings, saveAiSettings } = await reloadPage();
    localStorage.setItem(KEY, '{not json');
    expect(loadAiSettings()).toEqual({ providers: [], activeProviderId: null });
    expect(stored()).toBe('{not json');
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.stubGlobal('localStorage', {
      getItem: () => null,
      setItem: () => {
        throw new Error('quota');
      },
    });
    saveAiSettings(record(compatible('p_1', { apiKey: SECRET })));
    expect(error).toHaveBeenCalledWith('[ai-settings] write failed', expect.any(Error));
    expect(JSON.stringify(error.mock.calls)).not.toContain(SECRET);
  });
});

describe('a record of the older form, holding its key', () => {
  const legacy = () =>
    JSON.stringify({
      providers: [
        {
          ...compatible('p_1'),
          apiKey: SECRET,
          futureField: 7,
          extraHeaders: { authorization: 'Bearer zzz-secret-h', 'X-Trace': '1' },
        },
        { ...compatible('p_2'), apiKey: '' },
      ],
      activeProviderId: 'p_1',
      note: 'kept',
    });

  it('in the browser: the key moves to memory and the record is rewritten without it, nothing else touched', async () => {
    localStorage.setItem(KEY, legacy());
    const { loadAiSettings } = await reloadPage();
    const loaded = loadAiSettings();
    expect(loaded.providers[0].apiKey).toBe(SECRET);
    expect(loaded.providers[0].extraHeaders).toEqual({
      authorization: 'Bearer zzz-secret-h',
      'X-Trace': '1',
    });
    await settle();
    expect(stored()).not.toContain(SECRET);
    expect(stored()).not.toContain('zzz-secret-h');
    const raw = JSON.parse(stored());
    expect(raw.note).toBe('kept');
    expect(raw.providers[0]).toMatchObject({ futureField: 7, extraHeaders: { 'X-Trace': '1' } });
    expect(raw.providers[1]).not.toHaveProperty('apiKey');
    expect(loadAiSettings().providers[0].apiKey).toBe(SECRET);
  });

  it('in the desktop program: the record loses the key only once the credential store holds it', async () => {
    const shell = desktopShell();
    shell.delay = () => 30;
    localStorage.setItem(KEY, legacy());
    const { loadAiSettings } = await reloadPage();
    expect(loadAiSettings().providers[0].apiKey).toBe(SECRET);
    await settle();
    expect(stored()).toContain(SECRET);
    const { secretWritesSettled } = await import('./secretVault');
    await secretWritesSettled();
    await settle();
    expect(shell.secrets.get('ai-provider/p_1')).toBe(SECRET);
    expect(stored()).not.toContain(SECRET);
  });

  it('in the desktop program without a credential store: the record keeps the key, the log does not show it', async () => {
    const shell = desktopShell();
    shell.failing = true;
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    localStorage.setItem(KEY, legacy());
    const { loadAiSettings } = await reloadPage();
    expect(loadAiSettings().providers[0].apiKey).toBe(SECRET);
    const { secretWritesSettled } = await import('./secretVault');
    await secretWritesSettled();
    await settle();
    expect(stored()).toContain(SECRET);
    expect(warn).toHaveBeenCalledWith('[ai-settings] credential write failed:', 'secret service unavailable');
    expect(JSON.stringify(warn.mock.calls)).not.toContain(SECRET);
  });
});

describe('the credential store of the desktop program', () => {
  it('fills keys in after start and redraws; an edit made meanwhile wins', async () => {
    const shell = desktopShell();
    shell.secrets.set('ai-provider/p_1', 'stored-key-1');
    shell.secrets.set('ai-provider/p_2', 'stored-key-2');
    localStorage.setItem(KEY, JSON.stringify(record(compatible('p_1'), compatible('p_2'))));
    shell.delay = (command) => (command === 'plugin:credentials|get' ? 20 : 0);
    const storage = await reloadPage();
    const redraw = vi.fn();
    storage.storedAiSettings.subscribe(redraw);
    const loading = storage.ensureAiSecretsLoaded();
    expect(storage.loadAiSettings().providers.map((p) => p.apiKey)).toEqual([undefined, undefined]);
    const edited = storage.loadAiSettings();
    storage.saveAiSettings({
      ...edited,
      providers: [{ ...edited.providers[0], apiKey: 'typed-now' }, edited.providers[1]],
    });
    await loading;
    expect(storage.loadAiSettings().providers.map((p) => p.apiKey)).toEqual(['typed-now', 'stored-key-2']);
    expect(redraw).toHaveBeenCalled();
    expect(storage.ensureAiSecretsLoaded()).toBe(loading);
    const { secretWritesSettled } = await import('./secretVault');
    await secretWritesSettled();
    expect(shell.secrets.get('ai-provider/p_1')).toBe('typed-now');
  });

  it('keeps the order of quick edits: the last typed key is the one stored', async () => {
    const shell = desktopShell();
    // The first write is slow; were writes sent side by side, an older one could land last.
    shell.delay = (command, args) => (command === 'plugin:credentials|set' && args.secret === 'a' ? 40 : 1);
    const { saveAiSettings } = await reloadPage();
    for (const key of ['a', 'ab', 'abc']) saveAiSettings(record(compatible('p_1', { apiKey: key })));
    const { secretWritesSettled } = await import('./secretVault');
    await secretWritesSettled();
    expect(shell.secrets.get('ai-provider/p_1')).toBe('abc');
    const sets = shell.calls.filter(([c]) => c === 'plugin:credentials|set').map(([, a]) => a.secret);
    expect(sets[0]).toBe('a');
    expect(sets.at(-1)).toBe('abc');
  });

  it('deletes the entry of an emptied key and of a removed provider', async () => {
    const shell = desktopShell();
    const { saveAiSettings, loadAiSettings } = await reloadPage();
    const { secretWritesSettled } = await import('./secretVault');
    saveAiSettings(record(compatible('p_1', { apiKey: 'k1' }), compatible('p_2', { apiKey: 'k2' })));
    await secretWritesSettled();
    expect([...shell.secrets.keys()]).toEqual(['ai-provider/p_1', 'ai-provider/p_2']);
    saveAiSettings(record(compatible('p_1', { apiKey: '' }), compatible('p_2', { apiKey: 'k2' })));
    await secretWritesSettled();
    expect([...shell.secrets.keys()]).toEqual(['ai-provider/p_2']);
    saveAiSettings(record(compatible('p_1', { apiKey: '' })));
    await secretWritesSettled();
    expect(shell.secrets.size).toBe(0);
    expect(shell.calls).toContainEqual(['plugin:credentials|delete', { name: 'ai-provider/p_2' }]);
    expect(loadAiSettings().providers.map((p) => p.apiKey)).toEqual([undefined]);
  });
});

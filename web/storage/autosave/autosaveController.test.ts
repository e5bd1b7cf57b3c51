import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setLocale } from '../../i18n';
import { createDocStore, type DocStore } from '../../model/store';
import { docFrom } from '../../model/testing/fixtures';
import { MemoryStorage } from '../local/testing/memoryStorage';
import { createAutosaveController, flushOnPageExit, type AutosaveController } from './autosaveController';
import { AUTOSAVE_STORAGE_KEY } from './autosaveRecord';
import { MemoryCopy } from './testing/memoryCopy';

const PERIOD = 10_000;

interface Setup {
  store: DocStore;
  storage: MemoryStorage;
  autosave: AutosaveController;
  record(): { doc: { id: string; nodes: Record<string, { text: string }> }; savedAt: number };
  rootText(): string | undefined;
}

function setup(intervalMs: number | undefined = PERIOD): Setup {
  const store = createDocStore({ ...docFrom({ root: ['a', 'b'] }), id: 'doc_one' });
  const storage = new MemoryStorage();
  const autosave = createAutosaveController({ store, storage, intervalMs });
  autosave.start();
  const record = () => JSON.parse(storage.getItem(AUTOSAVE_STORAGE_KEY) ?? 'null');
  const rootText = () => record()?.doc.nodes.root.text;
  return { store, storage, autosave, record, rootText };
}

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(1_700_000_000_000);
  setLocale('en');
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('the periodic write', () => {
  it('writes nothing while the document is unchanged', () => {
    const { storage } = setup();
    vi.advanceTimersByTime(PERIOD * 5);
    expect(storage.writes).toEqual([]);
  });

  it('writes once per period, the document as it stands at the end of the period', () => {
    const { store, storage, record, rootText } = setup();
    for (let i = 1; i <= 10; i += 1) store.getState().rename('root', `edit ${i}`);
    vi.advanceTimersByTime(PERIOD - 1);
    expect(storage.writes).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(storage.writes).toEqual([AUTOSAVE_STORAGE_KEY]);
    expect(rootText()).toBe('edit 10');
    expect(record().savedAt).toBe(Date.now());
    // The record is compact JSON with its two keys in order.
    expect(storage.getItem(AUTOSAVE_STORAGE_KEY)).toMatch(/^\{"doc":\{"version":1,.*\},"savedAt":\d+\}$/);
    vi.advanceTimersByTime(PERIOD * 3);
    expect(storage.writes).toHaveLength(1);
  });

  it('writes the store document, also one edited after the last drawing', () => {
    const { store, autosave, rootText } = setup();
    store.getState().rename('root', 'drawn');
    store.getState().rename('root', 'not drawn yet');
    autosave.flush();
    expect(rootText()).toBe('not drawn yet');
  });

  it('after a tab switch writes the document of the tab now active', () => {
    const { store, record } = setup();
    store.getState().openTab({ ...docFrom({ other: [] }), id: 'doc_two' });
    vi.advanceTimersByTime(PERIOD);
    expect(record().doc.id).toBe('doc_two');
    store.getState().switchTab('doc_one');
    vi.advanceTimersByTime(PERIOD);
    expect(record().doc.id).toBe('doc_one');
  });

  it('takes a new period at once and stops periodic writes when off', () => {
    const { store, autosave, storage } = setup();
    autosave.setIntervalMs(5000);
    store.getState().rename('root', 'x');
    vi.advanceTimersByTime(5000);
    expect(storage.writes).toHaveLength(1);
    autosave.setIntervalMs(0);
    store.getState().rename('root', 'y');
    vi.advanceTimersByTime(PERIOD * 10);
    expect(storage.writes).toHaveLength(1);
    expect(autosave.hasPendingChange()).toBe(true);
  });

  it('counts only changes made while it watches', () => {
    const { store, autosave, storage } = setup();
    autosave.stop();
    store.getState().rename('root', 'unwatched');
    autosave.start();
    vi.advanceTimersByTime(PERIOD);
    expect(storage.writes).toEqual([]);
  });
});

describe('a write the storage refuses', () => {
  it('keeps the old record and the change, warns once, and writes at the next change', () => {
    const { store, storage, rootText } = setup();
    store.getState().rename('root', 'first');
    vi.advanceTimersByTime(PERIOD);
    storage.refuseWrites(() => true);
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    store.getState().rename('root', 'second');
    vi.advanceTimersByTime(PERIOD * 3);
    expect(rootText()).toBe('first');
    expect(warn).toHaveBeenCalledTimes(1);
    expect(warn).toHaveBeenCalledWith(
      '[autosave] write failed',
      expect.objectContaining({ name: 'QuotaExceededError' }),
    );
    storage.refuseWrites(null);
    vi.advanceTimersByTime(PERIOD);
    expect(rootText()).toBe('first');
    store.getState().rename('root', 'third');
    vi.advanceTimersByTime(PERIOD);
    expect(rootText()).toBe('third');
  });

  it('is tried again when the page goes away', () => {
    const { store, storage, autosave, rootText } = setup(0);
    storage.refuseWrites(() => true);
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    store.getState().rename('root', 'unsaved');
    expect(autosave.flush()).toBe(false);
    storage.refuseWrites(null);
    expect(autosave.flush()).toBe(true);
    expect(rootText()).toBe('unsaved');
  });
});

describe('a record the storage or the copy does not keep', () => {
  // A storage that refuses any record larger than a few topics, as a full quota refuses a large map.
  function large(copy: MemoryCopy | null) {
    const store = createDocStore({ ...docFrom({ root: ['a'] }), id: 'doc_small', title: 'Small' });
    const storage = new MemoryStorage();
    let attempts = 0;
    storage.refuseWrites((_key, value) => {
      attempts += 1;
      return value.length > 600;
    });
    const onNoCopy = vi.fn();
    const onCopyKept = vi.fn();
    const autosave = createAutosaveController({
      store,
      storage,
      intervalMs: PERIOD,
      copy,
      onNoCopy,
      onCopyKept,
    });
    autosave.start();
    const big = (id: string) => ({ ...docFrom({ root: [] }), id, title: id });
    const openBig = (id: string) => {
      store.getState().openTab(big(id));
      store.getState().rename('root', 'x'.repeat(1000));
    };
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    return { store, storage, autosave, onNoCopy, onCopyKept, openBig, warn, attempts: () => attempts };
  }

  it('inside the desktop program goes to the copy whatever its size, and the storage keeps none', async () => {
    const copy = new MemoryCopy();
    const desktop = large(copy);
    // A record an earlier version left in the storage goes with the first copy written.
    desktop.storage.items.set(AUTOSAVE_STORAGE_KEY, '{"doc":"left by an earlier version"}');
    desktop.store.getState().rename('root', 'small');
    vi.advanceTimersByTime(PERIOD);
    expect(JSON.parse(copy.text ?? 'null').doc.nodes.root.text).toBe('small');
    expect(desktop.storage.items.has(AUTOSAVE_STORAGE_KEY)).toBe(false);
    desktop.openBig('doc_big');
    vi.advanceTimersByTime(PERIOD);
    expect(JSON.parse(copy.text ?? 'null').doc.id).toBe('doc_big');
    expect(copy.calls).toEqual(['write', 'write']);
    expect(desktop.attempts()).toBe(0);
    await Promise.resolve();
    expect(desktop.onCopyKept.mock.calls.map(([doc]) => doc.id)).toEqual(['doc_small', 'doc_big']);
    expect(desktop.onNoCopy).not.toHaveBeenCalled();
  });

  it('a copy that fails tells its cause once, until one is kept again, and the period leaves the map be', async () => {
    const copy = new MemoryCopy();
    copy.failWith = new Error('Input/output error');
    const { store, autosave, openBig, onNoCopy, onCopyKept, warn } = large(copy);
    openBig('doc_big');
    expect(autosave.flush()).toBe(true);
    await Promise.resolve();
    expect(warn).toHaveBeenLastCalledWith('[autosave] write failed', copy.failWith);
    expect(onNoCopy).toHaveBeenCalledWith(expect.objectContaining({ id: 'doc_big' }), {
      kind: 'failed',
      error: 'Input/output error',
    });
    expect(autosave.hasPendingChange()).toBe(true);
    // Unchanged, the map is not written again by the period; leaving the page still tries.
    vi.advanceTimersByTime(PERIOD * 3);
    expect(copy.calls).toEqual(['write']);
    expect(autosave.flush()).toBe(true);
    await Promise.resolve();
    expect(onNoCopy).toHaveBeenCalledOnce();

    // A full disk is told as a full storage; a kept copy ends the notice, and a later failure tells again.
    copy.failWith = new DOMException('the disk is full', 'QuotaExceededError');
    store.getState().rename('root', 'y'.repeat(1000));
    vi.advanceTimersByTime(PERIOD);
    await Promise.resolve();
    expect(onNoCopy).toHaveBeenCalledOnce();
    copy.failWith = null;
    store.getState().rename('root', 'z'.repeat(1000));
    vi.advanceTimersByTime(PERIOD);
    await Promise.resolve();
    expect(onCopyKept).toHaveBeenLastCalledWith(expect.objectContaining({ id: 'doc_big' }));
    copy.failWith = new DOMException('the disk is full', 'QuotaExceededError');
    store.getState().rename('root', 'w'.repeat(1000));
    vi.advanceTimersByTime(PERIOD);
    await Promise.resolve();
    expect(onNoCopy).toHaveBeenLastCalledWith(expect.objectContaining({ id: 'doc_big' }), { kind: 'full' });

    // A clear meanwhile is not undone by the failure that follows it.
    autosave.flush();
    autosave.clear();
    await Promise.resolve();
    expect(autosave.hasPendingChange()).toBe(false);
  });

  it('without a copy tells the user once per document, and serialises the refused map again only once changed', () => {
    const { store, autosave, openBig, onNoCopy, attempts } = large(null);
    openBig('doc_big');
    vi.advanceTimersByTime(PERIOD);
    expect(attempts()).toBe(1);
    vi.advanceTimersByTime(PERIOD * 3);
    expect(attempts()).toBe(1);
    expect(autosave.hasPendingChange()).toBe(true);
    store.getState().rename('root', 'z'.repeat(1000));
    vi.advanceTimersByTime(PERIOD);
    expect(attempts()).toBe(2);
    expect(onNoCopy).toHaveBeenCalledOnce();
    expect(onNoCopy.mock.calls[0]).toEqual([expect.objectContaining({ id: 'doc_big' }), { kind: 'full' }]);
    openBig('doc_other');
    vi.advanceTimersByTime(PERIOD);
    expect(onNoCopy.mock.calls.map(([doc]) => doc.id)).toEqual(['doc_big', 'doc_other']);
  });
});

describe('clear', () => {
  it('deletes the record and forgets the change', () => {
    const { store, autosave, storage } = setup();
    store.getState().rename('root', 'x');
    vi.advanceTimersByTime(PERIOD);
    store.getState().rename('root', 'y');
    autosave.clear();
    expect(storage.getItem(AUTOSAVE_STORAGE_KEY)).toBeNull();
    vi.advanceTimersByTime(PERIOD);
    expect(storage.getItem(AUTOSAVE_STORAGE_KEY)).toBeNull();
    store.getState().rename('root', 'z');
    vi.advanceTimersByTime(PERIOD);
    expect(storage.getItem(AUTOSAVE_STORAGE_KEY)).not.toBeNull();
  });

  it('ignores a storage that refuses the removal', () => {
    const autosave = createAutosaveController({
      store: createDocStore(docFrom({ root: [] })),
      storage: {
        getItem: () => null,
        setItem: () => {},
        removeItem: () => {
          throw new Error('denied');
        },
        keys: () => [],
      },
    });
    expect(() => autosave.clear()).not.toThrow();
  });
});

describe('leaving the page', () => {
  it.each([
    ['the page is hidden', 'visibilitychange', 'hidden', true],
    ['the page becomes visible', 'visibilitychange', 'visible', false],
    ['the page is hidden for good', 'pagehide', 'hidden', true],
    ['the page is about to unload', 'beforeunload', 'visible', true],
  ])('writes first when %s, even with the period off', (_name, type, visibility, writes) => {
    const { store, autosave, storage } = setup(0);
    const win = new EventTarget();
    const doc = Object.assign(new EventTarget(), { visibilityState: visibility as DocumentVisibilityState });
    const detach = flushOnPageExit(autosave.flush, win, doc);
    store.getState().rename('root', 'x');
    (type === 'visibilitychange' ? doc : win).dispatchEvent(new Event(type));
    expect(storage.writes.length).toBe(writes ? 1 : 0);
    detach();
    store.getState().rename('root', 'y');
    (type === 'visibilitychange' ? doc : win).dispatchEvent(new Event(type));
    expect(storage.writes.length).toBe(writes ? 1 : 0);
  });
});

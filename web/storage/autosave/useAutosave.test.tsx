// @vitest-environment happy-dom
import { act, cleanup, renderHook } from '@testing-library/react';
import { StrictMode } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setLocale } from '../../i18n';
import { createDocStore } from '../../model/store';
import { docFrom } from '../../model/testing/fixtures';
import { MemoryStorage } from '../local/testing/memoryStorage';
import { AUTOSAVE_STORAGE_KEY, autosaveRecordText, readAutosave, writeAutosave } from './autosaveRecord';
import { createCrashCopyNotice } from './crashCopyNotice';
import { MemoryCopy } from './testing/memoryCopy';
import { resetRecoveryOfferForTests, useAutosave, type UseAutosaveOptions } from './useAutosave';

const recorded = { ...docFrom({ root: ['a', 'b'] }), id: 'doc_recorded', title: 'Recorded' };

function mount(
  storage: MemoryStorage,
  answer: boolean,
  intervalMs = 10_000,
  copy: MemoryCopy | null = null,
  options: Partial<UseAutosaveOptions> = {},
) {
  const store = createDocStore();
  const confirm = vi.fn((_message: string) => answer);
  const onRecover = vi.fn((doc) => store.getState().loadDoc(doc));
  const hook = renderHook(
    (props: Partial<UseAutosaveOptions>) =>
      useAutosave({ onRecover, intervalMs, store, storage, copy, confirm, ...options, ...props }),
    { wrapper: StrictMode },
  );
  return { store, confirm, onRecover, hook };
}

beforeEach(() => {
  vi.useFakeTimers();
  setLocale('en');
  resetRecoveryOfferForTests();
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe('useAutosave', () => {
  it('offers the record once, opens it dirty, and writes only after the next change', () => {
    const storage = new MemoryStorage();
    writeAutosave(storage, recorded, Date.now() - 30_000);
    const { store, confirm } = mount(storage, true);
    expect(confirm).toHaveBeenCalledTimes(1);
    expect(confirm.mock.calls[0][0]).toContain('"Recorded" from 30s ago');
    const state = store.getState();
    expect(state.doc).toEqual(recorded);
    expect(state.tabs).toEqual([{ id: 'doc_recorded', title: 'Recorded', dirty: true }]);
    expect(state.history.undo).toEqual([]);

    storage.writes.length = 0;
    vi.advanceTimersByTime(30_000);
    expect(storage.writes).toEqual([]);
    act(() => store.getState().rename('root', 'changed'));
    vi.advanceTimersByTime(10_000);
    expect(readAutosave(storage)?.doc.nodes.root.text).toBe('changed');
  });

  it('deletes the record on Cancel and keeps the document shown', () => {
    const storage = new MemoryStorage();
    writeAutosave(storage, recorded, Date.now());
    const { store, onRecover } = mount(storage, false);
    expect(onRecover).not.toHaveBeenCalled();
    expect(storage.getItem(AUTOSAVE_STORAGE_KEY)).toBeNull();
    expect(store.getState().doc.id).not.toBe('doc_recorded');
  });

  it('follows a new period, writes when the page is left, and the clear function deletes the record', () => {
    const storage = new MemoryStorage();
    const { store, confirm, hook } = mount(storage, true);
    expect(confirm).not.toHaveBeenCalled();
    hook.rerender({ intervalMs: 0 });
    act(() => store.getState().rename(store.getState().doc.rootId, 'edited'));
    vi.advanceTimersByTime(60_000);
    expect(storage.writes).toEqual([]);
    window.dispatchEvent(new Event('pagehide'));
    expect(storage.writes).toEqual([AUTOSAVE_STORAGE_KEY]);
    act(() => hook.result.current());
    expect(storage.getItem(AUTOSAVE_STORAGE_KEY)).toBeNull();
  });

  it('stops watching and listening once unmounted', () => {
    const storage = new MemoryStorage();
    const { store, hook } = mount(storage, true, 5000);
    hook.unmount();
    store.getState().rename(store.getState().doc.rootId, 'after');
    vi.advanceTimersByTime(20_000);
    window.dispatchEvent(new Event('pagehide'));
    expect(storage.writes).toEqual([]);
  });

  it('inside the desktop program asks once the copy is read, then watches', async () => {
    const storage = new MemoryStorage();
    writeAutosave(storage, { ...recorded, title: 'Older' }, Date.now() - 60_000);
    const copy = new MemoryCopy(autosaveRecordText(recorded, Date.now() - 30_000));
    const { store, confirm } = mount(storage, true, 10_000, copy);
    expect(confirm).not.toHaveBeenCalled();
    await act(async () => {});
    expect(confirm).toHaveBeenCalledTimes(1);
    expect(confirm.mock.calls[0][0]).toContain('"Recorded" from 30s ago');
    expect(store.getState().tabs).toEqual([{ id: 'doc_recorded', title: 'Recorded', dirty: true }]);

    // The record an earlier version left in the storage goes with the next write, which the copy takes.
    vi.advanceTimersByTime(10_000);
    expect(copy.calls).toEqual(['read', 'write']);
    expect(readAutosave(storage)).toBeNull();
    act(() => store.getState().rename('root', 'changed'));
    vi.advanceTimersByTime(10_000);
    expect(JSON.parse(copy.text ?? 'null').doc.nodes.root.text).toBe('changed');
    expect(readAutosave(storage)).toBeNull();
  });

  it('inside the desktop program a recovered copy is no change, and the notice follows its writes', async () => {
    const storage = new MemoryStorage();
    const copy = new MemoryCopy(autosaveRecordText(recorded, Date.now() - 30_000));
    const notice = createCrashCopyNotice();
    const { store } = mount(storage, true, 10_000, copy, { notice });
    await act(async () => {});
    vi.advanceTimersByTime(30_000);
    expect(copy.calls).toEqual(['read']);

    copy.failWith = new Error('Input/output error');
    act(() => store.getState().rename('root', 'changed'));
    await act(async () => vi.advanceTimersByTime(10_000));
    expect(notice.getState().byDoc).toEqual({
      doc_recorded: { title: 'Recorded', reason: { kind: 'failed', error: 'Input/output error' } },
    });
    copy.failWith = null;
    act(() => store.getState().rename('root', 'changed again'));
    await act(async () => vi.advanceTimersByTime(10_000));
    expect(notice.getState().byDoc).toEqual({});

    // Saved clean, the tab's notice goes.
    copy.failWith = new Error('Input/output error');
    act(() => store.getState().rename('root', 'once more'));
    await act(async () => vi.advanceTimersByTime(10_000));
    expect(Object.keys(notice.getState().byDoc)).toEqual(['doc_recorded']);
    act(() => store.getState().markSaved('doc_recorded'));
    expect(notice.getState().byDoc).toEqual({});
  });

  it('inside the desktop program counts an edit made while the copy is read', async () => {
    const storage = new MemoryStorage();
    const copy = new MemoryCopy();
    const { store, confirm } = mount(storage, true, 10_000, copy);
    act(() => store.getState().rename(store.getState().doc.rootId, 'typed at once'));
    await act(async () => {});
    vi.advanceTimersByTime(10_000);
    expect(confirm).not.toHaveBeenCalled();
    expect(JSON.parse(copy.text ?? 'null').doc.nodes[store.getState().doc.rootId].text).toBe('typed at once');
  });
});

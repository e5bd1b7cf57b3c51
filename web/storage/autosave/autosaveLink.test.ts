import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createDocStore } from '../../model/store';
import { MemoryStorage } from '../local/testing/memoryStorage';
import { createAutosaveController } from './autosaveController';
import { createAutosaveLink } from './autosaveLink';
import { AUTOSAVE_STORAGE_KEY, readAutosave } from './autosaveRecord';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

function setUp() {
  const storage = new MemoryStorage();
  const store = createDocStore();
  const controller = createAutosaveController({ store, storage, intervalMs: 1000 });
  const link = createAutosaveLink(storage);
  controller.start();
  const edit = (title: string) => store.getState().renameTab(store.getState().activeDocId, title);
  return { storage, store, controller, link, edit };
}

describe('the flows reaching the autosave through its link', () => {
  it('forgets the pending change of the bound autosave, so a saved document is not written again', () => {
    const { storage, controller, link, edit } = setUp();
    const unbind = link.bind(controller.clear);
    edit('Saved');
    link.clear();
    vi.advanceTimersByTime(5000);
    expect(storage.items.has(AUTOSAVE_STORAGE_KEY)).toBe(false);

    // Unbound, the link still deletes the record, but the change the autosave saw stays pending.
    unbind();
    edit('Edited again');
    vi.advanceTimersByTime(1000);
    expect(readAutosave(storage)?.doc.title).toBe('Edited again');
    edit('Edited once more');
    link.clear();
    expect(storage.items.has(AUTOSAVE_STORAGE_KEY)).toBe(false);
    vi.advanceTimersByTime(1000);
    expect(readAutosave(storage)?.doc.title).toBe('Edited once more');
  });

  it('an unbinding of an earlier autosave leaves a later one bound', () => {
    const { controller, link } = setUp();
    const later = vi.fn();
    const unbindEarlier = link.bind(controller.clear);
    link.bind(later);
    unbindEarlier();
    link.clear();
    expect(later).toHaveBeenCalledOnce();
  });
});

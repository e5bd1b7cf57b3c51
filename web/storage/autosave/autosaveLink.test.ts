import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createDocStore } from '../../model/store';
import { MemoryStorage } from '../local/testing/memoryStorage';
import { createAutosaveController } from './autosaveController';
import { createAutosaveLink } from './autosaveLink';
import { AUTOSAVE_STORAGE_KEY, parseAutosaveRecord } from './autosaveRecord';
import { MemoryCopy } from './testing/memoryCopy';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

function setUp() {
  const storage = new MemoryStorage();
  const store = createDocStore();
  const copy = new MemoryCopy('{"doc":"a large record"}');
  const controller = createAutosaveController({ store, storage, intervalMs: 1000, copy });
  const link = createAutosaveLink(storage, copy);
  controller.start();
  const edit = (title: string) => store.getState().renameTab(store.getState().activeDocId, title);
  const copied = () => (copy.text === null ? null : parseAutosaveRecord(copy.text));
  return { storage, copy, store, controller, link, edit, copied };
}

describe('the flows reaching the autosave through its link', () => {
  it('forgets the pending change of the bound autosave, so a saved document is not written again', () => {
    const { storage, copy, controller, link, edit, copied } = setUp();
    const unbind = link.bind(controller.clear);
    edit('Saved');
    link.clear();
    vi.advanceTimersByTime(5000);
    expect(storage.items.has(AUTOSAVE_STORAGE_KEY)).toBe(false);
    expect(copy.text).toBeNull();

    // Unbound, the link still deletes the record, but the change the autosave saw stays pending.
    unbind();
    edit('Edited again');
    vi.advanceTimersByTime(1000);
    expect(copied()?.doc.title).toBe('Edited again');
    edit('Edited once more');
    storage.items.set(AUTOSAVE_STORAGE_KEY, '{"doc":"an earlier version\'s record"}');
    link.clear();
    expect(storage.items.has(AUTOSAVE_STORAGE_KEY)).toBe(false);
    expect(copy.text).toBeNull();
    vi.advanceTimersByTime(1000);
    expect(copied()?.doc.title).toBe('Edited once more');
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

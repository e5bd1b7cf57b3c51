import { beforeEach, describe, expect, it, vi } from 'vitest';
import { setLocale } from '../../i18n';
import { createDocStore } from '../../model/store';
import { docFrom } from '../../model/testing/fixtures';
import { MemoryStorage } from '../local/testing/memoryStorage';
import { AUTOSAVE_STORAGE_KEY, readAutosave, writeAutosave, type AutosaveRecord } from './autosaveRecord';
import { formatAge } from './formatAge';
import { markActiveTabDirty, offerRecovery, readStartRecord, recoveryPrompt } from './recovery';
import { MemoryCopy } from './testing/memoryCopy';

const NOW = 1_700_000_000_000;
const doc = { ...docFrom({ root: ['a'] }), id: 'doc_saved', title: 'Plan' };

beforeEach(() => setLocale('en'));

describe('readAutosave', () => {
  const stored = (value: unknown) => new MemoryStorage({ [AUTOSAVE_STORAGE_KEY]: JSON.stringify(value) });
  it.each([
    ['a record', { doc, savedAt: NOW }, true],
    ['a record of another version', { doc: { ...doc, version: 7 }, savedAt: NOW }, true],
    ['a null document', { doc: null, savedAt: NOW }, false],
    ['an empty root id', { doc: { ...doc, rootId: '' }, savedAt: NOW }, false],
    ['a root id naming no topic', { doc: { ...doc, rootId: 'gone' }, savedAt: NOW }, false],
    ['a root that is not a record', { doc: { ...doc, nodes: { root: 'x' } }, savedAt: NOW }, false],
    ['an inherited root id', { doc: { ...doc, rootId: 'constructor' }, savedAt: NOW }, false],
    ['a list', [doc], false],
  ])('takes %s as valid: %s', (_name, value, valid) => {
    expect(readAutosave(stored(value)) !== null).toBe(valid);
  });

  it('gives null for a missing key and for text that is not JSON', () => {
    expect(readAutosave(new MemoryStorage())).toBeNull();
    expect(readAutosave(new MemoryStorage({ [AUTOSAVE_STORAGE_KEY]: '{"doc":' }))).toBeNull();
  });

  it('reads back what was written', () => {
    const storage = new MemoryStorage();
    writeAutosave(storage, doc, NOW);
    expect(readAutosave(storage)).toEqual({ doc, savedAt: NOW });
  });
});

describe('formatAge', () => {
  it.each([
    [0, '0s ago'],
    [30_000, '30s ago'],
    [59_400, '59s ago'],
    [90_000, '2m ago'],
    [3_599_999, '60m ago'],
    [5_400_000, '2h ago'],
    [86_400_000, '1d ago'],
    [400 * 86_400_000, '400d ago'],
    [-1000, '0s ago'],
  ])('%i ms ago reads %s', (age, text) => {
    expect(formatAge(NOW - age, NOW)).toBe(text);
  });
});

describe('the recovery prompt', () => {
  it('names the document and its age', () => {
    expect(recoveryPrompt({ doc, savedAt: NOW - 90_000 }, NOW)).toBe(
      'An auto-saved document "Plan" from 2m ago was found. Recover it?\n\nOK to recover, Cancel to discard.',
    );
  });

  it.each<[string, unknown]>([
    ['not a number', Number.NaN],
    ['a text', '1700000000000'],
    ['missing', undefined],
    ['too large to be a time', Infinity],
  ])('leaves out the age of a record whose time is %s', (_, savedAt) => {
    const prompt = recoveryPrompt({ doc, savedAt } as unknown as AutosaveRecord, NOW);
    expect(prompt).toBe(
      'An auto-saved document "Plan" was found. Recover it?\n\nOK to recover, Cancel to discard.',
    );
  });

  it('names an untitled document, and leaves braces in a title alone', () => {
    expect(recoveryPrompt({ doc: { ...doc, title: '' }, savedAt: NOW }, NOW)).toContain(
      '"Untitled Document"',
    );
    expect(recoveryPrompt({ doc: { ...doc, title: 'see {age}' }, savedAt: NOW }, NOW)).toContain(
      '"see {age}" from 0s ago',
    );
  });

  it('asks nothing without a valid record', () => {
    const confirm = vi.fn(() => true);
    const onRecover = vi.fn();
    const storage = new MemoryStorage({ [AUTOSAVE_STORAGE_KEY]: '{"doc":{"rootId":"x","nodes":{}}}' });
    expect(offerRecovery({ storage, confirm, onRecover })).toBe('none');
    expect(confirm).not.toHaveBeenCalled();
    expect(storage.getItem(AUTOSAVE_STORAGE_KEY)).not.toBeNull();
  });

  it('OK recovers the document and keeps the record; Cancel deletes it', () => {
    const storage = new MemoryStorage();
    writeAutosave(storage, doc, NOW);
    const onRecover = vi.fn();
    expect(offerRecovery({ storage, confirm: () => true, onRecover, now: () => NOW })).toBe('recovered');
    expect(onRecover).toHaveBeenCalledWith(doc);
    expect(readAutosave(storage)).not.toBeNull();
    expect(offerRecovery({ storage, confirm: () => false, onRecover })).toBe('discarded');
    expect(storage.getItem(AUTOSAVE_STORAGE_KEY)).toBeNull();
    expect(onRecover).toHaveBeenCalledTimes(1);
  });
});

describe("a start with the shell's copy", () => {
  const inStorage = { doc: { ...doc, title: 'stored' }, savedAt: NOW - 1000 };
  const inCopy = { doc: { ...doc, title: 'copied' }, savedAt: NOW };
  const text = (record: unknown) => JSON.stringify(record);
  it.each([
    ['only the storage holds one', text(inStorage), null, 'stored'],
    ['only the copy holds one', null, text(inCopy), 'copied'],
    ['the copy is newer', text(inStorage), text(inCopy), 'copied'],
    ['the storage is newer', text({ ...inStorage, savedAt: NOW + 1 }), text(inCopy), 'stored'],
    ['the copy is not a record', text(inStorage), '{"doc":', 'stored'],
    ['the copy is undated', null, text({ doc: inCopy.doc }), 'copied'],
    ['neither holds one', null, null, null],
  ])('offers the newer record when %s', async (_name, stored, copied, title) => {
    const storage = new MemoryStorage(stored === null ? {} : { [AUTOSAVE_STORAGE_KEY]: stored });
    const record = await readStartRecord(storage, new MemoryCopy(copied));
    expect(record?.doc.title ?? null).toBe(title);
  });

  it('Cancel deletes both records; OK keeps them', async () => {
    const storage = new MemoryStorage({ [AUTOSAVE_STORAGE_KEY]: text(inStorage) });
    const copy = new MemoryCopy(text(inCopy));
    const record = await readStartRecord(storage, copy);
    const onRecover = vi.fn();
    expect(offerRecovery({ storage, record, copy, confirm: () => true, onRecover })).toBe('recovered');
    expect(onRecover).toHaveBeenCalledWith(inCopy.doc);
    expect(copy.text).not.toBeNull();
    expect(offerRecovery({ storage, record, copy, confirm: () => false, onRecover })).toBe('discarded');
    expect(storage.getItem(AUTOSAVE_STORAGE_KEY)).toBeNull();
    expect(copy.text).toBeNull();
  });
});

describe('markActiveTabDirty', () => {
  it('marks the tab of a recovered document dirty, with an empty undo history', () => {
    const store = createDocStore();
    store.getState().loadDoc(doc);
    markActiveTabDirty(store);
    const { tabs, activeDocId, history, doc: shown } = store.getState();
    expect(shown).toBe(doc);
    expect(tabs.find((tab) => tab.id === activeDocId)).toEqual({
      id: 'doc_saved',
      title: 'Plan',
      dirty: true,
    });
    expect(history.undo).toEqual([]);
  });
});

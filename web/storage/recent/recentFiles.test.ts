import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setLocale } from '../../i18n';
import { serializeDocument } from '../../model/documentJson';
import { docFrom } from '../../model/testing/fixtures';
import type { MapDocument } from '../../model/types';
import { MemoryStorage } from '../local/testing/memoryStorage';
import { runEncodeJob, type FileCopy } from '../snapshots/documentEncoding';
import type { DocumentEncoder } from '../snapshots/documentEncoder';
import { createRecentFiles, RECENT_CONTENT_MAX_BYTES, RECENT_STORAGE_KEY } from './recentFiles';

const NOW = 1_700_000_000_000;

function docWith(id: string, title = `Title ${id}`): MapDocument {
  return { ...docFrom({ root: ['a', 'b'] }), id, title };
}

function setup(initial: Record<string, string> = {}) {
  const storage = new MemoryStorage(initial);
  let now = NOW;
  const recent = createRecentFiles({ storage, now: () => now });
  const stored = () => JSON.parse(storage.getItem(RECENT_STORAGE_KEY) ?? 'null');
  return { storage, recent, stored, advance: (ms: number) => (now += ms) };
}

/** A document whose JSON text is exactly `bytes` UTF-8 bytes, mostly three-byte characters. */
function docOfUtf8Size(bytes: number): MapDocument {
  const doc = docWith('doc_big');
  const base = new TextEncoder().encode(serializeDocument(doc)).length - doc.nodes.a.text.length;
  const room = bytes - base;
  const text = '计'.repeat(Math.floor(room / 3)) + 'a'.repeat(room % 3);
  return { ...doc, nodes: { ...doc.nodes, a: { ...doc.nodes.a, text } } };
}

beforeEach(() => setLocale('en'));
afterEach(() => vi.restoreAllMocks());

describe('recordRecent', () => {
  it('writes one entry with its keys in order and the cached copy', async () => {
    const { recent, stored } = setup();
    const doc = docWith('doc_1');
    await recent.recordRecent(doc, 'plan.qvplan', 'save');
    const [entry] = stored().entries;
    expect(Object.keys(entry)).toEqual([
      'id',
      'title',
      'name',
      'size',
      'nodeCount',
      'savedAt',
      'source',
      'content',
    ]);
    expect(entry).toMatchObject({ id: 'doc_1', title: 'Title doc_1', name: 'plan.qvplan', nodeCount: 3 });
    expect(entry).toMatchObject({ savedAt: NOW, source: 'save', content: serializeDocument(doc) });
    expect(stored()).toEqual({ entries: [entry] });
  });

  it('moves a document recorded again to the top with its new name, source and time', async () => {
    const { recent, advance } = setup();
    await recent.recordRecent(docWith('doc_1'), 'one.qvplan', 'open');
    await recent.recordRecent(docWith('doc_2'), 'two.qvplan', 'open');
    advance(5000);
    await recent.recordRecent(docWith('doc_1'), 'renamed.qvplan', 'save');
    const entries = recent.listRecent();
    expect(entries.map((e) => [e.id, e.name, e.source, e.savedAt])).toEqual([
      ['doc_1', 'renamed.qvplan', 'save', NOW + 5000],
      ['doc_2', 'two.qvplan', 'open', NOW],
    ]);
  });

  it('keeps the stored limit, ten when none is set, dropping the oldest', async () => {
    const { recent } = setup();
    for (let i = 0; i < 11; i += 1) await recent.recordRecent(docWith(`doc_${i}`), 'x.qvplan', 'open');
    expect(recent.listRecent().map((e) => e.id)).toEqual(
      Array.from({ length: 10 }, (_, i) => `doc_${10 - i}`),
    );
    recent.setRecentLimit(3);
    await recent.recordRecent(docWith('doc_new'), 'x.qvplan', 'open');
    expect(recent.listRecent().map((e) => e.id)).toEqual(['doc_new', 'doc_10', 'doc_9']);
  });

  it('stores an empty title as the untitled message of the language of that moment', async () => {
    const { recent } = setup();
    await recent.recordRecent(docWith('doc_en', ''), 'mind.qvplan', 'save');
    setLocale('zh');
    await recent.recordRecent(docWith('doc_zh', ''), 'mind.qvplan', 'save');
    setLocale('en');
    expect(recent.listRecent().map((e) => e.title)).toEqual(['未命名文档', 'Untitled Document']);
  });

  it.each([
    [RECENT_CONTENT_MAX_BYTES, true],
    [RECENT_CONTENT_MAX_BYTES + 1, false],
  ])('measures the cached copy in UTF-8 bytes: %i bytes keeps it: %s', async (bytes, kept) => {
    const { recent } = setup();
    const doc = docOfUtf8Size(bytes);
    // Far fewer UTF-16 units than bytes: a length in characters would keep both.
    expect(serializeDocument(doc).length).toBeLessThan(RECENT_CONTENT_MAX_BYTES / 2);
    await recent.recordRecent(doc, 'big.qvplan', 'save');
    const [entry] = recent.listRecent();
    expect(entry.size).toBe(bytes);
    expect('content' in entry).toBe(kept);
    expect(recent.loadRecentDocument('doc_big') !== null).toBe(kept);
  });
});

it('counts a map whose pictures outgrow the copy exactly, without writing their text out', async () => {
  const { recent } = setup();
  const big = `data:image/png;base64,${'QUJD'.repeat(RECENT_CONTENT_MAX_BYTES / 4)}`;
  // Escaped in JSON, and wider in UTF-8 than in characters.
  const odd = 'data:image/svg+xml,<svg>"计"\\</svg>';
  const base = docWith('doc_pics');
  const image = (src: string) => ({ src, naturalWidth: 4, naturalHeight: 3 });
  const doc: MapDocument = {
    ...base,
    nodes: {
      ...base.nodes,
      a: { ...base.nodes.a, image: image(big) },
      b: { ...base.nodes.b, image: image(odd) },
    },
  };
  const stringify = vi.spyOn(JSON, 'stringify');
  await recent.recordRecent(doc, 'photos.qvplan', 'open');
  const longest = Math.max(...stringify.mock.results.map((r) => String(r.value ?? '').length));
  stringify.mockRestore();
  const [entry] = recent.listRecent();
  expect(entry.size).toBe(new TextEncoder().encode(serializeDocument(doc)).length);
  expect('content' in entry).toBe(false);
  expect(longest).toBeLessThan(big.length);
});

/** Real copies, each handed over only when the test says, so that records can finish out of order. */
function heldSetup() {
  const held: (() => void)[] = [];
  const encoder: DocumentEncoder = {
    snapshotPayload: () => Promise.reject(new Error('not used')),
    fileCopy: (json, maxBytes) =>
      new Promise<FileCopy>((resolve) =>
        held.push(() => resolve(runEncodeJob({ kind: 'copy', json, maxBytes }) as FileCopy)),
      ),
  };
  const storage = new MemoryStorage();
  let now = NOW;
  const recent = createRecentFiles({ storage, now: () => (now += 1000), encoder });
  return { recent, held };
}

describe('records whose copy takes a while', () => {
  it('land in the order asked for, each with the document and the time of asking', async () => {
    const { recent, held } = heldSetup();
    const first = recent.recordRecent(docWith('doc_1', 'first'), 'a.qvplan', 'open');
    const again = recent.recordRecent(docWith('doc_1', 'again'), 'b.qvplan', 'save');
    const other = recent.recordRecent(docWith('doc_2'), 'c.qvplan', 'open');
    held.reverse().forEach((hand) => hand());
    await Promise.all([first, again, other]);
    expect(recent.listRecent().map((e) => [e.id, e.title, e.name, e.savedAt])).toEqual([
      ['doc_2', 'Title doc_2', 'c.qvplan', NOW + 3000],
      ['doc_1', 'again', 'b.qvplan', NOW + 2000],
    ]);
    expect(recent.loadRecentDocument('doc_1')).toEqual(docWith('doc_1', 'again'));
  });

  it('asked for before the entry was removed or the list cleared do not bring it back', async () => {
    const { recent, held } = heldSetup();
    const removed = recent.recordRecent(docWith('doc_1'), 'a.qvplan', 'open');
    recent.removeRecent('doc_1');
    const cleared = recent.recordRecent(docWith('doc_2'), 'b.qvplan', 'open');
    recent.clearRecent();
    const later = recent.recordRecent(docWith('doc_1'), 'c.qvplan', 'save');
    held.forEach((hand) => hand());
    await Promise.all([removed, cleared, later]);
    expect(recent.listRecent().map((e) => [e.id, e.name])).toEqual([['doc_1', 'c.qvplan']]);
  });

  it('that fail are logged, write nothing and do not hold back the next', async () => {
    const { recent, stored, storage } = setup();
    await recent.recordRecent(docWith('doc_1'), 'a.qvplan', 'open');
    const before = storage.snapshot();
    const cyclic = docWith('doc_cyclic') as MapDocument & { self?: unknown };
    cyclic.self = cyclic;
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    await expect(recent.recordRecent(cyclic, 'x.qvplan', 'save')).resolves.toBeUndefined();
    expect(warn).toHaveBeenCalledWith('[recent] write failed', expect.any(TypeError));
    expect(storage.snapshot()).toEqual(before);
    await recent.recordRecent(docWith('doc_2'), 'b.qvplan', 'open');
    expect(stored().entries.map((e: { id: string }) => e.id)).toEqual(['doc_2', 'doc_1']);
  });
});

describe('reading the stored list', () => {
  it.each([
    ['nothing stored', null, []],
    ['text that is not JSON', '{"entries": [', []],
    ['an object without entries', '{"items": []}', []],
    ['a number', '42', []],
    ['entries that are not a list', '{"entries": {}}', []],
  ])('reads %s as an empty list', async (_name, text, entries) => {
    const { recent } = setup(text === null ? {} : { [RECENT_STORAGE_KEY]: text });
    expect(recent.loadRecentState()).toEqual({ entries });
    expect(recent.listRecent()).toEqual([]);
  });

  it('returns a valid record as stored, unknown keys included', async () => {
    const state = { entries: [], meta: { limit: 4, theme: 'x' }, extra: true };
    const { recent } = setup({ [RECENT_STORAGE_KEY]: JSON.stringify(state) });
    expect(recent.loadRecentState()).toEqual(state);
  });

  it('takes a bare stored list as the entries and stores the whole record at the next write', async () => {
    const { recent, stored } = setup();
    await recent.recordRecent(docWith('doc_1'), 'one.qvplan', 'open');
    const entries = stored().entries;
    const { recent: again, stored: storedAgain } = setup({ [RECENT_STORAGE_KEY]: JSON.stringify(entries) });
    expect(again.listRecent()).toEqual(entries);
    await again.recordRecent(docWith('doc_2'), 'two.qvplan', 'open');
    expect(storedAgain().entries.map((e: { id: string }) => e.id)).toEqual(['doc_2', 'doc_1']);
  });

  it('lists only entries it can show and open, and drops the rest at the next write', async () => {
    const good = { id: 'doc_1', title: 'T', name: 'n', size: 1, nodeCount: 1, savedAt: 1, source: 'open' };
    const state = { entries: [null, 7, { id: 'doc_x', title: { nested: true } }, good] };
    const { recent, stored } = setup({ [RECENT_STORAGE_KEY]: JSON.stringify(state) });
    expect(recent.listRecent()).toEqual([good]);
    recent.removeRecent('none');
    expect(stored().entries).toEqual([good]);
  });
});

describe('an entry whose stored time is not a number', () => {
  it.each([
    ['a string', '"yesterday"'],
    ['missing', undefined],
    ['too large for a number', '1e999'],
  ])('is listed, opened and kept when it is %s', async (_name, savedAt) => {
    const time = savedAt === undefined ? '' : `"savedAt":${savedAt},`;
    const content = JSON.stringify(serializeDocument(docWith('doc_1')));
    const text = `[{"id":"doc_1","title":"T","name":"n","size":1,"nodeCount":3,${time}"source":"open","content":${content}}]`;
    const { recent, stored } = setup({ [RECENT_STORAGE_KEY]: text });
    expect(recent.listRecent().map((e) => e.id)).toEqual(['doc_1']);
    expect(recent.loadRecentDocument('doc_1')?.id).toBe('doc_1');
    await recent.recordRecent(docWith('doc_2'), 'two.qvplan', 'open');
    expect(stored().entries.map((e: { id: string }) => e.id)).toEqual(['doc_2', 'doc_1']);
  });
});

describe('the list length and removal', () => {
  it.each([
    [0, 1],
    [99, 30],
    [7.9, 7],
    [12, 12],
    [Number.NaN, 10],
  ])('setRecentLimit(%s) stores %s', async (n, limit) => {
    const { recent, stored } = setup();
    recent.setRecentLimit(n);
    expect(stored().meta).toEqual({ limit });
  });

  it('trims at once, keeps other meta keys and writes even when nothing changed', async () => {
    const { recent, storage, stored } = setup();
    for (let i = 0; i < 8; i += 1) await recent.recordRecent(docWith(`doc_${i}`), 'x.qvplan', 'open');
    storage.setItem(RECENT_STORAGE_KEY, JSON.stringify({ ...stored(), meta: { limit: 10, other: 'kept' } }));
    recent.setRecentLimit(5);
    expect(recent.listRecent().map((e) => e.id)).toEqual(['doc_7', 'doc_6', 'doc_5', 'doc_4', 'doc_3']);
    expect(stored().meta).toEqual({ limit: 5, other: 'kept' });
    const writes = storage.writes.length;
    recent.setRecentLimit(5);
    expect(storage.writes.length).toBe(writes + 1);
  });

  it('removes one entry and clears the list, keeping the limit', async () => {
    const { recent, stored } = setup();
    recent.setRecentLimit(4);
    await recent.recordRecent(docWith('doc_1'), 'one.qvplan', 'open');
    await recent.recordRecent(docWith('doc_2'), 'two.qvplan', 'open');
    recent.removeRecent('doc_1');
    expect(recent.listRecent().map((e) => e.id)).toEqual(['doc_2']);
    recent.clearRecent();
    expect(stored()).toEqual({ entries: [], meta: { limit: 4 } });
  });
});

describe('opening from the cached copy', () => {
  it('gives the document as it was recorded, or null for a missing, stale or corrupted copy', async () => {
    const { recent, storage, stored } = setup();
    const doc = docWith('doc_1');
    await recent.recordRecent(doc, 'one.qvplan', 'open');
    expect(recent.loadRecentDocument('doc_1')).toEqual(doc);
    expect(recent.loadRecentDocument('doc_unknown')).toBeNull();
    const [entry] = stored().entries;
    const broken = [
      { ...entry, id: 'doc_corrupt', content: '{"version": 1, "nodes": {}' },
      { ...entry, id: 'doc_wrong', content: '{"version": 2}' },
    ];
    storage.setItem(RECENT_STORAGE_KEY, JSON.stringify({ entries: [...broken, entry] }));
    expect(recent.loadRecentDocument('doc_corrupt')).toBeNull();
    expect(recent.loadRecentDocument('doc_wrong')).toBeNull();
  });
});

describe('a full local storage', () => {
  it('stores the list again without cached copies: every entry stays, now stale', async () => {
    const { recent, storage } = setup();
    await recent.recordRecent(docWith('doc_1'), 'one.qvplan', 'open');
    storage.refuseWrites((_key, value) => value.includes('"content"'));
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    await recent.recordRecent(docWith('doc_2'), 'two.qvplan', 'save');
    const entries = recent.listRecent();
    expect(entries.map((e) => [e.id, 'content' in e])).toEqual([
      ['doc_2', false],
      ['doc_1', false],
    ]);
    expect(warn).not.toHaveBeenCalled();
  });

  it('leaves the stored list as it was when that fails too, warns once and never throws', async () => {
    const { recent, storage } = setup();
    await recent.recordRecent(docWith('doc_1'), 'one.qvplan', 'open');
    const before = storage.snapshot();
    storage.refuseWrites(() => true);
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const writes: (() => unknown)[] = [
      () => recent.recordRecent(docWith('doc_2'), 'two.qvplan', 'save'),
      () => recent.removeRecent('doc_1'),
      () => recent.clearRecent(),
      () => recent.setRecentLimit(1),
    ];
    for (const write of writes) {
      warn.mockClear();
      let done: unknown;
      expect(() => (done = write())).not.toThrow();
      await done;
      expect(warn).toHaveBeenCalledTimes(1);
      expect(warn.mock.calls[0]).toEqual([
        '[recent] write failed',
        expect.objectContaining({ name: 'QuotaExceededError' }),
        expect.objectContaining({ name: 'QuotaExceededError' }),
      ]);
      expect(storage.snapshot()).toEqual(before);
    }
  });

  it('reads a storage that refuses reading as an empty list', async () => {
    const recent = createRecentFiles({
      storage: {
        getItem: () => {
          throw new Error('denied');
        },
        setItem: () => {},
        removeItem: () => {},
        keys: () => [],
      },
    });
    expect(recent.listRecent()).toEqual([]);
    await expect(recent.recordRecent(docWith('doc_1'), 'one.qvplan', 'open')).resolves.toBeUndefined();
  });
});

describe('the state kept from the last read or write', () => {
  it('is written as the text JSON.stringify gives it, unknown keys in their place', async () => {
    const { recent, storage, stored } = setup();
    await recent.recordRecent(docWith('doc_1', 'A "quoted"\ntitle'), 'one.qvplan', 'open');
    const [entry] = stored().entries;
    const other = { first: 1, entries: [entry, null], meta: { limit: 5, x: [1] }, extra: 'é' };
    storage.setItem(RECENT_STORAGE_KEY, JSON.stringify(other));
    await recent.recordRecent(docWith('doc_2'), 'two.qvplan', 'save');
    recent.setRecentLimit(4);
    const text = storage.getItem(RECENT_STORAGE_KEY)!;
    expect(text).toBe(JSON.stringify(JSON.parse(text)));
    expect(Object.keys(JSON.parse(text))).toEqual(['first', 'entries', 'meta', 'extra']);
    expect(stored().entries.map((e: { id: string }) => e.id)).toEqual(['doc_2', 'doc_1']);
    expect(stored().entries[1]).toEqual(entry);
  });

  it('is read again once another writer stored another list, however alike', async () => {
    const { recent, storage, stored } = setup();
    await recent.recordRecent(docWith('doc_1'), 'aaaa.qvplan', 'open');
    expect(recent.listRecent().map((e) => e.name)).toEqual(['aaaa.qvplan']);
    const [entry] = stored().entries;
    // As long as the text it replaces, so that only its content tells them apart.
    storage.setItem(RECENT_STORAGE_KEY, JSON.stringify({ entries: [{ ...entry, name: 'bbbb.qvplan' }] }));
    expect(recent.listRecent().map((e) => e.name)).toEqual(['bbbb.qvplan']);
    await recent.recordRecent(docWith('doc_2'), 'two.qvplan', 'open');
    expect(recent.listRecent().map((e) => [e.id, e.name])).toEqual([
      ['doc_2', 'two.qvplan'],
      ['doc_1', 'bbbb.qvplan'],
    ]);
  });

  it('is not read again while the storage holds the text written', async () => {
    const { recent } = setup();
    await recent.recordRecent(docWith('doc_1'), 'one.qvplan', 'open');
    const parse = vi.spyOn(JSON, 'parse');
    expect(recent.listRecent()).toHaveLength(1);
    expect(parse).not.toHaveBeenCalled();
  });

  it('stays as it was, with the storage, when a write is refused', async () => {
    const { recent, storage } = setup();
    const doc = docWith('doc_1');
    await recent.recordRecent(doc, 'one.qvplan', 'open');
    const before = storage.snapshot();
    storage.refuseWrites(() => true);
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    await recent.recordRecent(docWith('doc_2'), 'two.qvplan', 'save');
    recent.removeRecent('doc_1');
    storage.refuseWrites(null);
    expect(storage.snapshot()).toEqual(before);
    expect(recent.listRecent().map((e) => e.id)).toEqual(['doc_1']);
    expect(recent.loadRecentDocument('doc_1')).toEqual(doc);
  });

  it('is not changed through the copy loadRecentState gives, and a changed copy is stored as changed', async () => {
    const { recent, stored } = setup();
    await recent.recordRecent(docWith('doc_1'), 'one.qvplan', 'open');
    const state = recent.loadRecentState();
    state.entries[0].name = 'changed.qvplan';
    expect(recent.listRecent()[0].name).toBe('one.qvplan');
    recent.writeRecentState(state);
    expect(stored().entries[0].name).toBe('changed.qvplan');
  });
});

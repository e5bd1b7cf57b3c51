import { afterEach, describe, expect, it, vi } from 'vitest';
import { docFrom } from '../../model/testing/fixtures';
import type { MapDocument } from '../../model/types';
import { MemoryStorage } from '../local/testing/memoryStorage';
import { runEncodeJob } from './documentEncoding';
import type { DocumentEncoder } from './documentEncoder';
import type { EncodedPayload } from './snapshotPayload';
import { restoreFromSnapshot } from './restoreSnapshot';
import { createSnapshotStore, MAX_SNAPSHOTS, snapshotKey, type SnapshotReason } from './snapshotStore';

const KEY = snapshotKey('doc_a');

function version(text: string): MapDocument {
  const doc = { ...docFrom({ root: ['a'] }), id: 'doc_a', title: text };
  return { ...doc, nodes: { ...doc.nodes, root: { ...doc.nodes.root, text } } };
}

function setup(start = new Date(2026, 5, 15, 9, 0).getTime()) {
  const storage = new MemoryStorage();
  let now = start;
  let ids = 0;
  const snapshots = createSnapshotStore({ storage, now: () => now, newId: () => `snap_${++ids}` });
  const at = (time: number) => (now = time);
  const take = (text: string, reason: SnapshotReason) => snapshots.takeSnapshot(version(text), reason);
  const reasons = async () => (await snapshots.listSnapshots('doc_a')).map((s) => `${s.reason}:${s.title}`);
  return { storage, snapshots, at, take, reasons, advance: (ms: number) => (now += ms) };
}

afterEach(() => vi.restoreAllMocks());

describe('takeSnapshot', () => {
  it('stores the snapshot with its keys in order and returns it without the payload', async () => {
    const { storage, take } = setup();
    const info = await take('first', 'manual');
    const [stored] = JSON.parse(storage.getItem(KEY)!);
    expect(Object.keys(stored)).toEqual([
      'id',
      'docId',
      'savedAt',
      'reason',
      'title',
      'nodeCount',
      'sizeBytes',
      'payload',
    ]);
    expect(info).not.toHaveProperty('payload');
    expect({ ...info, payload: stored.payload }).toEqual(stored);
    expect(info).toMatchObject({
      id: 'snap_1',
      docId: 'doc_a',
      reason: 'manual',
      title: 'first',
      nodeCount: 2,
    });
  });

  it('keeps one "manual" snapshot per local day, the newest, and a second after midnight', async () => {
    const { take, at, reasons } = setup();
    at(new Date(2026, 5, 15, 0, 0, 0, 0).getTime());
    await take('morning', 'manual');
    at(new Date(2026, 5, 15, 12, 0).getTime());
    await take('noon', 'manual');
    at(new Date(2026, 5, 15, 23, 59, 59, 999).getTime());
    await take('night', 'manual');
    expect(await reasons()).toEqual(['manual:night']);
    at(new Date(2026, 5, 16, 0, 0, 0, 0).getTime());
    await take('next day', 'manual');
    expect(await reasons()).toEqual(['manual:next day', 'manual:night']);
  });

  it('keeps an "open" and a "manual" snapshot of one day side by side, and every "pre-restore" one', async () => {
    const { take, advance, reasons } = setup();
    for (const [text, reason] of [
      ['o1', 'open'],
      ['m1', 'manual'],
      ['p1', 'pre-restore'],
      ['o2', 'open'],
      ['p2', 'pre-restore'],
      ['m2', 'manual'],
    ] as const) {
      await take(text, reason);
      advance(60_000);
    }
    expect(await reasons()).toEqual(['manual:m2', 'pre-restore:p2', 'open:o2', 'pre-restore:p1']);
  });

  it('keeps the 20 newest, the new one ahead of any taken in the same millisecond', async () => {
    const { take, snapshots } = setup();
    for (let i = 0; i < MAX_SNAPSHOTS + 5; i += 1) await take(`v${i}`, 'pre-restore');
    const list = await snapshots.listSnapshots('doc_a');
    expect(list).toHaveLength(MAX_SNAPSHOTS);
    expect(list[0].title).toBe(`v${MAX_SNAPSHOTS + 4}`);
    expect(list.at(-1)!.title).toBe('v5');
  });

  it('leaves the stored list as it was when the storage refuses it, and never throws', async () => {
    const { take, storage } = setup();
    await take('kept', 'manual');
    const before = storage.snapshot();
    storage.refuseWrites(() => true);
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    expect(await take('refused', 'open')).toBeNull();
    expect(storage.snapshot()).toEqual(before);
    expect(warn).toHaveBeenCalledWith(
      '[snapshots] write failed',
      expect.objectContaining({ name: 'QuotaExceededError' }),
    );
  });
});

/** Real payloads, each handed over only when the test says, so that encodings can finish out of order. */
function heldEncoder() {
  const held: (() => void)[] = [];
  const encoder: DocumentEncoder = {
    snapshotPayload: (json, savedAt) =>
      new Promise<EncodedPayload>((resolve) =>
        held.push(() => resolve(runEncodeJob({ kind: 'snapshot', json, savedAt }) as EncodedPayload)),
      ),
    fileCopy: () => Promise.reject(new Error('not used')),
  };
  return { encoder, held };
}

describe('snapshots whose encoding takes a while', () => {
  it('are stored in the order asked for, so the day keeps the newest "manual" one, of the document as asked', async () => {
    const storage = new MemoryStorage();
    let now = new Date(2026, 5, 15, 9, 0).getTime();
    const { encoder, held } = heldEncoder();
    const snapshots = createSnapshotStore({ storage, now: () => (now += 1000), encoder });
    const first = snapshots.takeSnapshot(version('first save'), 'manual');
    const second = snapshots.takeSnapshot(version('second save'), 'manual');
    held[1]();
    held[0]();
    await Promise.all([first, second]);
    const list = await snapshots.listSnapshots('doc_a');
    expect(list.map((s) => `${s.reason}:${s.title}`)).toEqual(['manual:second save']);
    expect(await snapshots.loadSnapshotDocument('doc_a', list[0].id)).toEqual(version('second save'));
  });

  it('that fail are logged, store nothing and do not hold back the next', async () => {
    const { take, snapshots, reasons } = setup();
    await take('kept', 'open');
    const cyclic = version('cyclic') as MapDocument & { self?: unknown };
    cyclic.self = cyclic;
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const failed = snapshots.takeSnapshot(cyclic, 'manual');
    const next = take('next', 'pre-restore');
    await expect(failed).resolves.toBeNull();
    expect(warn).toHaveBeenCalledWith('[snapshots] write failed', expect.any(TypeError));
    await expect(next).resolves.toMatchObject({ title: 'next' });
    expect(await reasons()).toEqual(['pre-restore:next', 'open:kept']);
  });
});

describe('reading, deleting and clearing', () => {
  it.each([
    ['nothing stored', null],
    ['text that is not JSON', '[{"id":'],
    ['an object', '{"id":"snap_1"}'],
  ])('reads %s as an empty list, and the next snapshot replaces it', async (_name, text) => {
    const { storage, snapshots, take } = setup();
    if (text !== null) storage.setItem(KEY, text);
    expect(await snapshots.loadSnapshots('doc_a')).toEqual([]);
    await take('fresh', 'open');
    expect((await snapshots.listSnapshots('doc_a')).map((s) => s.title)).toEqual(['fresh']);
  });

  it('lists only rows it can show and restore', async () => {
    const { storage, snapshots, take } = setup();
    await take('good', 'open');
    const [good] = JSON.parse(storage.getItem(KEY)!);
    storage.setItem(KEY, JSON.stringify([null, { ...good, id: 'snap_bad', title: { x: 1 } }, good]));
    expect((await snapshots.listSnapshots('doc_a')).map((s) => s.id)).toEqual([good.id]);
  });

  it('lists and keeps a snapshot whose stored time is not a number, after the dated ones', async () => {
    const { storage, snapshots, take, advance } = setup();
    await take('undated', 'open');
    const [undated] = JSON.parse(storage.getItem(KEY)!);
    storage.setItem(KEY, JSON.stringify([{ ...undated, savedAt: 'yesterday' }]));
    advance(60_000);
    await take('dated', 'open');
    expect((await snapshots.listSnapshots('doc_a')).map((s) => [s.title, s.savedAt])).toEqual([
      ['dated', expect.any(Number)],
      ['undated', 'yesterday'],
    ]);
    expect((await snapshots.loadSnapshotDocument('doc_a', undated.id))?.title).toBe('undated');
  });

  it('deletes one snapshot, and removes the key with the last', async () => {
    const { storage, snapshots, take, advance } = setup();
    const first = (await take('one', 'open'))!;
    advance(1000);
    const second = (await take('two', 'manual'))!;
    await snapshots.deleteSnapshot('doc_a', first.id);
    expect((await snapshots.listSnapshots('doc_a')).map((s) => s.id)).toEqual([second.id]);
    await snapshots.deleteSnapshot('doc_a', second.id);
    expect(storage.getItem(KEY)).toBeNull();
    await take('three', 'open');
    await snapshots.clearSnapshots('doc_a');
    expect(storage.getItem(KEY)).toBeNull();
  });

  it('keeps every snapshot when the storage refuses a deletion', async () => {
    const { storage, snapshots, take, advance } = setup();
    const first = (await take('one', 'open'))!;
    advance(1000);
    await take('two', 'manual');
    const before = storage.snapshot();
    storage.refuseWrites(() => true);
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    expect(await snapshots.deleteSnapshot('doc_a', first.id)).toBe(false);
    expect(warn).toHaveBeenCalledWith(
      '[snapshots] write failed',
      expect.objectContaining({ name: 'QuotaExceededError' }),
    );
    expect(storage.snapshot()).toEqual(before);
  });

  it('keeps other documents apart', async () => {
    const { snapshots, take } = setup();
    await take('a', 'open');
    await snapshots.takeSnapshot({ ...version('b'), id: 'doc_b' }, 'open');
    await snapshots.clearSnapshots('doc_b');
    expect(await snapshots.listSnapshots('doc_a')).toHaveLength(1);
  });
});

describe('restoreFromSnapshot', () => {
  it('gives the chosen document and adds a "pre-restore" snapshot of the current one', async () => {
    const { snapshots, take, advance, reasons } = setup();
    const old = (await take('old', 'manual'))!;
    advance(1000);
    const outcome = await restoreFromSnapshot(snapshots, version('current'), old.id);
    expect(outcome).toEqual({ kind: 'restored', doc: version('old') });
    expect(await reasons()).toEqual(['pre-restore:current', 'manual:old']);
  });

  it('restores the oldest of a full list, which the backup then pushes out', async () => {
    const { snapshots, take, advance } = setup();
    const ids: string[] = [];
    for (let i = 0; i < MAX_SNAPSHOTS; i += 1) {
      ids.push((await take(`v${i}`, 'pre-restore'))!.id);
      advance(1000);
    }
    const outcome = await restoreFromSnapshot(snapshots, version('current'), ids[0]);
    expect(outcome).toEqual({ kind: 'restored', doc: version('v0') });
    const list = await snapshots.listSnapshots('doc_a');
    expect(list.map((s) => s.title)).toEqual(['current', ...ids.slice(1).map((_, i) => `v${19 - i}`)]);
  });

  it('after 21 restores holds 20 snapshots', async () => {
    const { snapshots, take, advance } = setup();
    const first = (await take('base', 'manual'))!;
    for (let i = 0; i < 21; i += 1) {
      advance(1000);
      const list = await snapshots.listSnapshots('doc_a');
      const target = list.find((s) => s.id === first.id) ?? list[0];
      expect((await restoreFromSnapshot(snapshots, version(`r${i}`), target.id)).kind).toBe('restored');
    }
    expect(await snapshots.listSnapshots('doc_a')).toHaveLength(MAX_SNAPSHOTS);
  });

  it('reports a corrupted snapshot after storing the backup, and keeps the snapshot listed', async () => {
    const { storage, snapshots, take, advance, reasons } = setup();
    const bad = (await take('bad', 'manual'))!;
    const list = JSON.parse(storage.getItem(KEY)!);
    list[0].payload = 'not gzip at all';
    storage.setItem(KEY, JSON.stringify(list));
    advance(1000);
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    expect(await restoreFromSnapshot(snapshots, version('current'), bad.id)).toEqual({ kind: 'corrupted' });
    expect(warn).toHaveBeenCalledWith('[snapshots] load failed', expect.any(Error));
    expect(await reasons()).toEqual(['pre-restore:current', 'manual:bad']);
    expect(await restoreFromSnapshot(snapshots, version('current'), 'snap_missing')).toEqual({
      kind: 'corrupted',
    });
  });

  it('does not go ahead when the backup cannot be stored, and names the reason', async () => {
    const { storage, snapshots, take } = setup();
    const old = (await take('old', 'manual'))!;
    const before = storage.snapshot();
    storage.refuseWrites(() => true);
    expect(await restoreFromSnapshot(snapshots, version('current'), old.id)).toEqual({
      kind: 'backupFailed',
      error: 'The quota has been exceeded.',
    });
    expect(storage.snapshot()).toEqual(before);
  });
});

describe('the list kept from the last read or write', () => {
  it('is written as the text JSON.stringify gives it, rows it cannot read included', async () => {
    const { storage, snapshots, take, advance } = setup();
    await take('one', 'open');
    advance(1000);
    await take('two', 'manual');
    const rows = JSON.parse(storage.getItem(KEY)!);
    storage.setItem(KEY, JSON.stringify([null, 7, ...rows, { id: 'snap_x', note: 'é "q"\n' }]));
    const titles = () =>
      JSON.parse(storage.getItem(KEY)!).map((row: { title?: string }) => row?.title ?? row);
    const canonical = () => JSON.stringify(JSON.parse(storage.getItem(KEY)!));
    await snapshots.deleteSnapshot('doc_a', rows[1].id);
    expect(storage.getItem(KEY)).toBe(canonical());
    expect(titles()).toEqual([null, 7, 'two', { id: 'snap_x', note: 'é "q"\n' }]);
    advance(1000);
    await take('three', 'pre-restore');
    expect(storage.getItem(KEY)).toBe(canonical());
    expect(titles()).toEqual(['three', 'two']);
  });

  it('is read again once another writer stored another list, however alike', async () => {
    const { storage, snapshots, take, advance } = setup();
    await take('mine', 'open');
    expect((await snapshots.listSnapshots('doc_a')).map((s) => s.title)).toEqual(['mine']);
    const [row] = JSON.parse(storage.getItem(KEY)!);
    // As long as the text it replaces, so that only its content tells them apart.
    storage.setItem(KEY, JSON.stringify([{ ...row, title: 'elsewhere'.slice(0, 4) }]));
    expect((await snapshots.listSnapshots('doc_a')).map((s) => s.title)).toEqual(['else']);
    advance(1000);
    await take('later', 'manual');
    expect((await snapshots.listSnapshots('doc_a')).map((s) => s.title)).toEqual(['later', 'else']);
  });

  it('is not read again while the storage holds the text written', async () => {
    const { snapshots, take } = setup();
    await take('one', 'open');
    const parse = vi.spyOn(JSON, 'parse');
    expect(await snapshots.listSnapshots('doc_a')).toHaveLength(1);
    expect(parse).not.toHaveBeenCalled();
  });

  it('stays as it was, with the storage, when a write is refused', async () => {
    const { storage, snapshots, take, advance } = setup();
    await take('kept', 'open');
    const before = storage.snapshot();
    storage.refuseWrites(() => true);
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    advance(1000);
    expect(await take('refused', 'manual')).toBeNull();
    storage.refuseWrites(null);
    expect(storage.snapshot()).toEqual(before);
    expect((await snapshots.listSnapshots('doc_a')).map((s) => s.title)).toEqual(['kept']);
    advance(1000);
    await take('next', 'manual');
    expect(JSON.parse(storage.getItem(KEY)!).map((row: { title: string }) => row.title)).toEqual([
      'next',
      'kept',
    ]);
  });

  it('is not changed through the copy loadSnapshots gives, and a changed copy is stored as changed', async () => {
    const { storage, snapshots, take } = setup();
    await take('one', 'open');
    const rows = (await snapshots.loadSnapshots('doc_a')) as { title: string }[];
    rows[0].title = 'changed';
    expect((await snapshots.listSnapshots('doc_a'))[0].title).toBe('one');
    await snapshots.storeSnapshots('doc_a', rows);
    expect(JSON.parse(storage.getItem(KEY)!)[0].title).toBe('changed');
  });
});

describe('a snapshot that cannot be kept', () => {
  it('is told for its document until one is kept again: too large, full, or the failure itself', async () => {
    const { storage, snapshots, take } = setup();
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    await take('small', 'open');
    storage.limitTotalTo(storage.usedChars());
    expect(snapshots.snapshotTrouble('doc_a')).toBeNull();
    // Its own older snapshot stays, so the storage is full rather than the map too large.
    expect(await take('larger than all the room', 'manual')).toBeNull();
    expect(snapshots.snapshotTrouble('doc_a')).toEqual({ kind: 'full' });
    await snapshots.clearSnapshots('doc_a');
    storage.limitTotalTo(storage.usedChars() + 10);
    expect(await take('larger than all the room', 'manual')).toBeNull();
    expect(snapshots.snapshotTrouble('doc_a')).toEqual({ kind: 'tooLarge' });
    expect(snapshots.snapshotTrouble('doc_b')).toBeNull();

    storage.refuseWrites(() => {
      throw new Error('the disk is gone');
    });
    await expect(snapshots.takeSnapshotOrThrow(version('backup'), 'pre-restore')).rejects.toThrow();
    expect(snapshots.snapshotTrouble('doc_a')).toEqual({ kind: 'failed', error: 'the disk is gone' });

    storage.refuseWrites(null);
    await take('kept', 'manual');
    expect(snapshots.snapshotTrouble('doc_a')).toBeNull();
  });
});

import { createHash } from 'node:crypto';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createDocStore } from '../../model/store';
import { docFrom } from '../../model/testing/fixtures';
import type { MapDocument } from '../../model/types';
import { createAutosaveController } from '../autosave/autosaveController';
import { readStartRecord } from '../autosave/recovery';
import { MemoryCopy } from '../autosave/testing/memoryCopy';
import { MemoryStorage } from '../local/testing/memoryStorage';
import { createSnapshotStore, snapshotKey } from '../snapshots/snapshotStore';
import { dataUrlBytes } from './dataUrlBytes';
import { createPictureKeeper, type PictureShell } from './pictureKeeper';
import { recordPictures } from './recordPictures';

const png = (seed: number, length = 3000) =>
  Uint8Array.from({ length }, (_, i) => (i * 7 + seed * 13 + ((i * seed) >> 3)) & 0xff);
const dataUrl = (bytes: Uint8Array, type = 'image/png') =>
  `data:${type};base64,${Buffer.from(bytes).toString('base64')}`;

/** The shell's picture store in memory, named as the shell names them. */
class MemoryPictures implements PictureShell {
  readonly files = new Map<string, Uint8Array>();
  puts = 0;
  failWith: Error | null = null;
  put(bytes: Uint8Array): Promise<string> {
    this.puts += 1;
    if (this.failWith) return Promise.reject(this.failWith);
    const name = createHash('sha256').update(bytes).digest('hex');
    this.files.set(name, bytes.slice());
    return Promise.resolve(name);
  }
  read(sha256: string): Promise<Uint8Array> {
    const bytes = this.files.get(sha256);
    return bytes ? Promise.resolve(bytes.slice()) : Promise.reject(new Error('failed to read the picture'));
  }
}

const image = (src: string) => ({ image: { src, naturalWidth: 40, naturalHeight: 30 } });

/** Three topics with two distinct photos, one of them shown twice, and one picture that is not a data URL. */
function photoDoc(): MapDocument {
  return {
    ...docFrom(
      { root: ['a', 'b', 'c', 'd'] },
      {
        a: image(dataUrl(png(1))),
        b: image(dataUrl(png(2), 'image/jpeg')),
        c: image(dataUrl(png(1))),
        d: image('https://example.invalid/photo.png'),
      },
    ),
    id: 'doc_photos',
    title: 'Photos',
  };
}

const sources = (doc: MapDocument) =>
  Object.fromEntries(Object.values(doc.nodes).map((node) => [node.id, node.image?.src]));

describe('dataUrlBytes', () => {
  const bytes = png(3, 10);
  const base64 = Buffer.from(bytes).toString('base64');
  it.each([
    ['a padded base64 data URL', `data:image/png;base64,${base64}`, true],
    ['with parameters', `data:image/svg+xml;charset=utf-8;base64,${base64}`, true],
    ['no padding', `data:image/png;base64,${base64.replace(/=+$/, '')}`, false],
    ['odd padding bits', `data:image/png;base64,${base64.slice(0, -3)}B==`, false],
    ['a line break', `data:image/png;base64,${base64.slice(0, 8)}\n${base64.slice(8)}`, false],
    ['url-safe letters', `data:image/png;base64,${base64.replace(/.{4}$/, '-_A=')}`, false],
    ['not base64', `data:image/svg+xml,<svg/>`, false],
    ['no data URL', 'https://example.invalid/a.png', false],
    ['empty', 'data:image/png;base64,', false],
  ])('%s', (_, src, exact) => {
    const read = dataUrlBytes(src);
    expect(read !== null).toBe(exact);
    if (read) expect(read.head + Buffer.from(read.bytes).toString('base64')).toBe(src);
  });
});

describe('the picture keeper', () => {
  it('hands each picture over once and names it in every later copy; a restore gives back the same text', async () => {
    const shell = new MemoryPictures();
    const keeper = createPictureKeeper(shell);
    const doc = photoDoc();
    const first = await keeper.keep(doc);
    expect(shell.puts).toBe(2);
    expect(first.pictures.map(({ head, nodes }) => [head, nodes])).toEqual([
      ['data:image/png;base64,', ['a', 'c']],
      ['data:image/jpeg;base64,', ['b']],
    ]);
    expect(first.unkept).toEqual(['https://example.invalid/photo.png']);
    expect(sources(first.doc)).toEqual({
      root: undefined,
      a: '',
      b: '',
      c: '',
      d: 'https://example.invalid/photo.png',
    });
    // An edit keeps the same strings: nothing crosses again, not even to check.
    const edited = { ...doc, nodes: { ...doc.nodes, root: { ...doc.nodes.root, text: 'edited' } } };
    expect(keeper.waits(keeper.slim(edited))).toBe(false);
    await keeper.keep(edited);
    expect(shell.puts).toBe(2);
    expect(doc.nodes.a.image?.src).not.toBe('');

    // Another page reads the copy back: the very texts, and it knows them as kept.
    const reader = createPictureKeeper(shell);
    const back = await reader.restore(JSON.parse(JSON.stringify(first.doc)), first.pictures);
    expect(sources(back)).toEqual(sources(doc));
    expect(reader.slim(back).unkept).toEqual(['https://example.invalid/photo.png']);
    expect(shell.puts).toBe(2);
  });

  it('leaves a picture in its document when the shell fails it, and a topic without one when it is not kept', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const shell = new MemoryPictures();
    shell.failWith = new Error('No space left on device');
    const keeper = createPictureKeeper(shell);
    const failed = await keeper.keep(photoDoc());
    expect(failed.pictures).toEqual([]);
    expect(sources(failed.doc)).toEqual(sources(photoDoc()));
    expect(keeper.waits(keeper.slim(photoDoc()))).toBe(false);

    shell.failWith = null;
    const kept = await createPictureKeeper(shell).keep(photoDoc());
    shell.files.clear();
    const back = await createPictureKeeper(shell).restore(kept.doc, kept.pictures);
    expect(back.nodes.a.image).toBeUndefined();
    expect(back.nodes.a.text).toBe('a');
    expect(back.nodes.d.image?.src).toBe('https://example.invalid/photo.png');
  });
});

describe('the crash copy of a map with pictures', () => {
  const PERIOD = 5000;
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
  });

  function setup() {
    const shell = new MemoryPictures();
    const copy = new MemoryCopy();
    copy.pictures = recordPictures(createPictureKeeper(shell));
    const store = createDocStore(photoDoc());
    const storage = new MemoryStorage();
    const autosave = createAutosaveController({ store, storage, intervalMs: PERIOD, copy });
    autosave.start();
    return { shell, copy, store, storage, autosave };
  }

  it('names the kept pictures, hands them over once, and reads back the same texts', async () => {
    const { shell, copy, store, storage } = setup();
    store.getState().rename('root', 'first');
    // The period hands the pictures over first, and writes once they are kept.
    vi.advanceTimersByTime(PERIOD);
    expect(copy.calls).toEqual([]);
    await vi.runAllTicks();
    await Promise.resolve();
    await vi.waitFor(() => expect(copy.calls).toEqual(['write']));
    const record = JSON.parse(copy.text!);
    expect(record.pictures).toHaveLength(2);
    expect(record.doc.nodes.a.image.src).toBe('');
    expect(copy.text!.length).toBeLessThan(2000);
    expect(shell.puts).toBe(2);
    expect(storage.writes).toEqual([]);

    store.getState().rename('root', 'second');
    vi.advanceTimersByTime(PERIOD);
    expect(copy.calls).toEqual(['write', 'write']);
    expect(shell.puts).toBe(2);

    const restarted = new MemoryCopy(copy.text);
    restarted.pictures = recordPictures(createPictureKeeper(shell));
    const read = await readStartRecord(new MemoryStorage(), restarted);
    expect(read?.doc.nodes.root.text).toBe('second');
    expect(sources(read!.doc)).toEqual(sources(photoDoc()));
  });

  it('writes the pictures into the record itself when the page leaves before they are kept', () => {
    const { shell, copy, store, autosave } = setup();
    store.getState().rename('root', 'leaving');
    expect(autosave.flush()).toBe(true);
    expect(copy.calls).toEqual(['write']);
    expect(sources(JSON.parse(copy.text!).doc)).toEqual(sources(store.getState().doc));
    expect(shell.puts).toBe(0);
  });
});

describe('the snapshots of a map with pictures', () => {
  it('adds the structure and the pictures not yet kept, and a restore gives them back', async () => {
    const shell = new MemoryPictures();
    const storage = new MemoryStorage();
    let now = new Date(2026, 5, 15, 9).getTime();
    const snapshots = createSnapshotStore({
      storage,
      now: () => (now += 60_000),
      pictures: createPictureKeeper(shell),
    });
    const doc = photoDoc();
    await snapshots.takeSnapshot(doc, 'open');
    await snapshots.takeSnapshotOrThrow({ ...doc, title: 'Edited' }, 'pre-restore');
    expect(shell.puts).toBe(2);
    const rows = JSON.parse(storage.getItem(snapshotKey('doc_photos'))!);
    expect(rows.map((row: { pictures: unknown[] }) => row.pictures.length)).toEqual([2, 2]);
    expect(storage.getItem(snapshotKey('doc_photos'))!.length).toBeLessThan(4000);
    const [info] = await snapshots.listSnapshots('doc_photos');
    expect(info).not.toHaveProperty('pictures');

    const reader = createSnapshotStore({ storage, pictures: createPictureKeeper(shell) });
    const back = await reader.loadSnapshotDocument('doc_photos', rows[1].id);
    expect(sources(back!)).toEqual(sources(doc));
  });
});

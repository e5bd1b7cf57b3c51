import { describe, expect, it } from 'vitest';
import { MemoryStorage, quotaExceeded } from '../local/testing/memoryStorage';
import { dropOrder, isQuotaError, storeMakingRoom } from './makeRoom';

const PREFIX = 'qv_plan:snap:';
const row = (id: string, savedAt: unknown, size = 100) => ({ id, savedAt, payload: 'x'.repeat(size) });
const listText = (rows: unknown[]) => JSON.stringify(rows);
const ids = (storage: MemoryStorage, key: string) =>
  (JSON.parse(storage.getItem(key) ?? '[]') as { id: string }[]).map((r) => r.id);

/** Two other maps' lists and the recent list, with room for exactly what they hold. */
function fullStorage() {
  const storage = new MemoryStorage({
    [`${PREFIX}a`]: listText([row('a3', 300), row('a2', 200), row('a1', 100)]),
    [`${PREFIX}b`]: listText([row('b2', 250), row('b1', 150)]),
    'qv_plan:recent:v1': '{"entries":[]}',
  });
  storage.limitTotalTo(storage.usedChars());
  return storage;
}

describe('dropOrder', () => {
  it("offers every list's older rows oldest first across lists, then each list's newest, oldest first", () => {
    const order = dropOrder([
      { key: 'a', rows: [row('a3', 300), row('a1', 100), row('a2', 200)] },
      { key: 'b', rows: [row('b2', 250), row('bx', 'yesterday'), row('b1', 150)] },
      { key: 'c', rows: [row('c1', 50)] },
    ]);
    expect(order.map((d) => (d.row as { id: string }).id)).toEqual([
      'bx',
      'a1',
      'b1',
      'a2',
      'c1',
      'b2',
      'a3',
    ]);
  });
});

describe('storeMakingRoom', () => {
  it('drops the oldest snapshots of other maps, one by one, until the new list fits', () => {
    const storage = fullStorage();
    // Needs the room of about two rows: a1 and b1 go, a2 and every newest stay.
    storeMakingRoom(storage, PREFIX, `${PREFIX}new`, listText([row('n1', 400, 150)]), JSON.stringify);
    expect(ids(storage, `${PREFIX}new`)).toEqual(['n1']);
    expect(ids(storage, `${PREFIX}a`)).toEqual(['a3', 'a2']);
    expect(ids(storage, `${PREFIX}b`)).toEqual(['b2']);
    expect(storage.getItem('qv_plan:recent:v1')).toBe('{"entries":[]}');
  });

  it("takes other maps' newest snapshots last, oldest first, so the map written keeps its history", () => {
    const storage = fullStorage();
    // More than all the older rows free: b's newest, older than a's, goes too, and its list with it.
    storeMakingRoom(storage, PREFIX, `${PREFIX}new`, listText([row('n1', 400, 450)]), JSON.stringify);
    expect(ids(storage, `${PREFIX}new`)).toEqual(['n1']);
    expect(ids(storage, `${PREFIX}a`)).toEqual(['a3']);
    expect(storage.getItem(`${PREFIX}b`)).toBeNull();
    expect(storage.getItem('qv_plan:recent:v1')).toBe('{"entries":[]}');
  });

  it.each([
    ['one snapshot larger than the whole storage', [row('n1', 400, 2000)], {}, true],
    ['a storage full of other data', [row('n1', 400, 300)], { 'qv_plan:recent:v1': 'r'.repeat(1500) }, false],
    ['a list of the map written too long for it', [row('n2', 500, 900), row('n1', 400, 900)], {}, false],
  ])('puts everything back when the list cannot fit: %s', (_name, rows, extra, tooLarge) => {
    const storage = new MemoryStorage({
      [`${PREFIX}a`]: listText([row('a2', 200), row('a1', 100)]),
      'qv_plan:recent:v1': '{"entries":[]}',
      ...extra,
    });
    storage.limitTotalTo(storage.usedChars());
    const before = storage.snapshot();
    expect(() => storeMakingRoom(storage, PREFIX, `${PREFIX}new`, listText(rows), JSON.stringify)).toThrow(
      expect.objectContaining({ name: 'QuotaExceededError', tooLarge }),
    );
    expect(storage.snapshot()).toEqual(before);
  });

  it('makes room among the others for a longer list of the map written, keeping its own rows', () => {
    const storage = fullStorage();
    const own = [row('a4', 400), row('a3', 300), row('a2', 200), row('a1', 100)];
    storeMakingRoom(storage, PREFIX, `${PREFIX}a`, listText(own), JSON.stringify);
    expect(ids(storage, `${PREFIX}a`)).toEqual(['a4', 'a3', 'a2', 'a1']);
    expect(ids(storage, `${PREFIX}b`)).toEqual(['b2']);
  });

  it('drops nothing when the storage refuses for another reason', () => {
    const storage = fullStorage();
    const before = storage.snapshot();
    storage.refuseWrites(() => {
      throw new Error('storage disabled');
    });
    expect(() => storeMakingRoom(storage, PREFIX, `${PREFIX}new`, '[]', JSON.stringify)).toThrow(
      'storage disabled',
    );
    expect(storage.snapshot()).toEqual(before);
  });

  it.each([
    [quotaExceeded(), true],
    [Object.assign(new Error('full'), { name: 'NS_ERROR_DOM_QUOTA_REACHED' }), true],
    [{ name: 'Error', code: 22 }, true],
    [new Error('other'), false],
    ['QuotaExceededError', false],
  ])('tells a full quota by its name or code: %s', (error, quota) => {
    expect(isQuotaError(error)).toBe(quota);
  });
});

import { describe, expect, it } from 'vitest';
import { RECENT_ICONS_KEY, loadRecentIcons, pushRecentIcon } from './recentIcons';

function memory(initial?: string) {
  const data = new Map<string, string>();
  if (initial !== undefined) data.set(RECENT_ICONS_KEY, initial);
  return {
    getItem: (key: string) => data.get(key) ?? null,
    setItem: (key: string, value: string) => void data.set(key, value),
    raw: () => data.get(RECENT_ICONS_KEY),
  };
}

describe('recent icons', () => {
  it.each([
    [undefined, []],
    ['', []],
    ['not json', []],
    ['{}', []],
    ['"🔥"', []],
    ['null', []],
    ['["🔥",1,"⭐",null,{}]', ['🔥', '⭐']],
    [
      JSON.stringify(Array.from({ length: 20 }, (_, i) => `e${i}`)),
      Array.from({ length: 16 }, (_, i) => `e${i}`),
    ],
  ])('stored %s reads as %j', (stored, list) => {
    expect(loadRecentIcons(memory(stored))).toEqual(list);
  });

  it('a pick goes first, a repeated pick moves to the front, the 17th drops the oldest', () => {
    const storage = memory();
    pushRecentIcon('🔥', storage);
    pushRecentIcon('⭐', storage);
    pushRecentIcon('🔥', storage);
    expect(loadRecentIcons(storage)).toEqual(['🔥', '⭐']);
    for (let i = 0; i < 15; i++) pushRecentIcon(`e${i}`, storage);
    const list = loadRecentIcons(storage);
    expect(list).toHaveLength(16);
    expect(list[0]).toBe('e14');
    expect(list).not.toContain('⭐');
    expect(list.at(-1)).toBe('🔥');
    pushRecentIcon('', storage);
    expect(loadRecentIcons(storage)).toEqual(list);
  });

  it('failing storage is silent: reads give nothing and a failed write keeps what was stored', () => {
    const broken = {
      getItem: () => {
        throw new Error('denied');
      },
      setItem: () => {
        throw new Error('full');
      },
    };
    expect(loadRecentIcons(broken)).toEqual([]);
    expect(() => pushRecentIcon('🔥', broken)).not.toThrow();
    const full = { ...memory('["⭐"]'), setItem: broken.setItem };
    pushRecentIcon('🔥', full);
    expect(full.raw()).toBe('["⭐"]');
  });
});

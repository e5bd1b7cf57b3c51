import { describe, expect, it } from 'vitest';
import { docFrom } from '../../model/testing/fixtures';
import { blockKeyAt, blocksNear } from './blockReach';
import type { OutlineBlock } from './outlineBlocks';
import { flattenOutline } from './outlineRows';

// Five blocks of ten rows, each 260 px tall: b0 at 0, b1 at 260, ..., b4 at 1,040; the list is 1,308 px.
const rows = flattenOutline(docFrom({ R: Array.from({ length: 49 }, (_, i) => `n${i}`) }), '').rows;
const blocks: OutlineBlock[] = Array.from({ length: 5 }, (_, i) => ({
  key: `b${i}`,
  rows: rows.slice(i * 10, i * 10 + 10),
}));

describe('the blocks near the view', () => {
  it.each([
    ['at the top, a view short of the first block', { top: 0, height: 100 }, ['b0']],
    ['in the middle: a view height above and below', { top: 600, height: 100 }, ['b1', 'b2', 'b3']],
    ['an edge touching the reach is not in it', { top: 620, height: 100 }, ['b2', 'b3']],
    ['past the end, clamped as the list clamps it', { top: 5000, height: 100 }, ['b4']],
    ['a view taller than the rows', { top: 0, height: 2000 }, ['b0', 'b1', 'b2', 'b3', 'b4']],
  ])('%s', (_label, view, keys) => {
    expect(blocksNear(blocks, view)).toEqual(keys);
  });

  it('no rows reach no block', () => {
    expect(blocksNear([], { top: 0, height: 500 })).toEqual([]);
  });
});

describe('the block of a row', () => {
  it.each([
    [0, 'b0'],
    [9, 'b0'],
    [10, 'b1'],
    [49, 'b4'],
    [50, undefined],
    [-1, undefined],
  ])('row %i is in %s', (index, key) => {
    expect(blockKeyAt(blocks, index)).toBe(key);
  });
});

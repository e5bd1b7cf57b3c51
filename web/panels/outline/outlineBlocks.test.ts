import { describe, expect, it } from 'vitest';
import { docFrom } from '../../model/testing/fixtures';
import {
  BLOCK_MAX_ROWS,
  blockMarks,
  outlineBlocks,
  sameMarks,
  sameRows,
  type OutlineBlock,
} from './outlineBlocks';
import { flattenOutline, type OutlineRow } from './outlineRows';

const ids = (n: number, prefix = 'n') => Array.from({ length: n }, (_, i) => `${prefix}${i}`);
const rowsOf = (tree: Record<string, string[]>) => flattenOutline(docFrom(tree), '(empty)').rows;
const rowIds = (blocks: OutlineBlock[]) => blocks.map((b) => b.rows.map((r) => r.id));

describe('outline blocks', () => {
  it.each([
    ['no rows', 0],
    ['one row', 1],
    ['a few rows', 5],
    ['thousands of rows', 5000],
  ])('%s: every row once, in order, none in a block past the longest', (_label, n) => {
    const rows = n === 0 ? [] : rowsOf({ R: ids(n - 1) });
    const blocks = outlineBlocks(rows);
    expect(blocks.flatMap((b) => b.rows)).toEqual(rows);
    for (const block of blocks) {
      expect(block.rows.length).toBeGreaterThan(0);
      expect(block.rows.length).toBeLessThanOrEqual(BLOCK_MAX_ROWS);
      expect(block.key).toBe(block.rows[0].id);
    }
  });

  it('a row added, removed or moved changes its own block and leaves the others showing the same', () => {
    const children = ids(3000);
    const before = outlineBlocks(rowsOf({ R: children }));
    const added = [...children.slice(0, 1500), 'new', ...children.slice(1500)];
    const removed = children.filter((id) => id !== 'n700');
    const moved = [...children.filter((id) => id !== 'n2000'), 'n2000'];
    for (const next of [added, removed, moved]) {
      const after = outlineBlocks(rowsOf({ R: next }));
      const kept = after.filter((b) => before.some((old) => old.key === b.key && sameRows(old.rows, b.rows)));
      expect(after.length - kept.length).toBeLessThanOrEqual(2);
      expect(rowIds(after).flat()).toEqual(['R', ...next]);
    }
  });

  it('marks the rows of a block and compares marks and rows by what they show', () => {
    const [block] = outlineBlocks(rowsOf({ R: ['A', 'B', 'C'] }));
    const marking = {
      isActive: (id: string) => id === 'C' || id === 'A',
      isDragging: (id: string) => id === 'B',
      drop: { id: 'C', zone: 'after' as const },
      renaming: 'A',
    };
    const marks = blockMarks(block, marking);
    expect(marks).toEqual({
      active: ['A', 'C'],
      dragging: ['B'],
      drop: { id: 'C', zone: 'after' },
      renaming: 'A',
    });
    const outside = blockMarks(block, { ...marking, drop: { id: 'X', zone: 'into' }, renaming: 'X' });
    expect(outside.drop).toBeNull();
    expect(outside.renaming).toBeNull();
    expect(sameMarks(marks, blockMarks(block, marking))).toBe(true);
    expect(sameMarks(marks, { ...marks, drop: { id: 'C', zone: 'before' } })).toBe(false);
    expect(sameMarks(marks, { ...marks, active: ['A'] })).toBe(false);

    const rebuilt = rowsOf({ R: ['A', 'B', 'C'] });
    expect(sameRows(block.rows, rebuilt)).toBe(true);
    const renamed: OutlineRow[] = rebuilt.map((r) => (r.id === 'B' ? { ...r, text: 'b' } : r));
    expect(sameRows(block.rows, renamed)).toBe(false);
    expect(sameRows(block.rows, rebuilt.slice(1))).toBe(false);
  });
});

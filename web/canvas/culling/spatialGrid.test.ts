import { describe, expect, it } from 'vitest';
import { SpatialGrid, type Rect } from './spatialGrid';

const rect = (left: number, top: number, w: number, h: number): Rect => ({
  left,
  top,
  right: left + w,
  bottom: top + h,
});

/** What a scan of every item finds, the reference the grid must agree with. */
function scan(items: readonly Rect[], area: Rect): number[] {
  return items.flatMap((r, i) =>
    r.right < area.left || r.left > area.right || r.bottom < area.top || r.top > area.bottom ? [] : [i],
  );
}

describe('SpatialGrid', () => {
  // A scattered field, boxes spanning cells, one huge and some far-off or broken coordinates.
  const items: Rect[] = [
    ...Array.from({ length: 400 }, (_, i) =>
      rect(((i * 7919) % 20_000) - 10_000, ((i * 104_729) % 30_000) - 15_000, 120, 40),
    ),
    rect(-600, -600, 5000, 5000),
    rect(1e12, 1e12, 10, 10),
    rect(Number.NaN, 0, 10, 10),
  ];
  const grid = new SpatialGrid(items, 512);

  it.each([
    ['a small window', rect(0, 0, 800, 600)],
    ['a window on cell edges', rect(512, 1024, 512, 512)],
    ['an area larger than the map', rect(-1e9, -1e9, 2e9, 2e9)],
    ['an area far from everything', rect(5e7, 5e7, 100, 100)],
    ['a single point on a box edge', rect(-600, -600, 0, 0)],
    ['a window in negative space', rect(-9000, -14_000, 3000, 2000)],
  ])('finds what a scan finds in %s, each item once', (_label, area) => {
    const found = grid.query(area);
    expect(new Set(found).size).toBe(found.length);
    expect([...found].sort((a, b) => a - b)).toEqual(scan(items, area));
  });

  it('answers repeated queries alike', () => {
    const area = rect(-2000, -2000, 4000, 4000);
    const first = grid.query(area).sort((a, b) => a - b);
    expect(grid.query(rect(0, 0, 10, 10)).length).toBeGreaterThan(0);
    expect(grid.query(area).sort((a, b) => a - b)).toEqual(first);
  });
});

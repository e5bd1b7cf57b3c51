import { describe, expect, it } from 'vitest';
import type { LayoutGeometry } from '../../layout';
import { findNodeInDirection, type Direction } from './findNodeInDirection';

/** A layout of boxes 40 x 20 given by their centres. */
function layoutOf(centres: Record<string, [number, number]>): LayoutGeometry {
  const entries = Object.entries(centres);
  return {
    positions: new Map(entries.map(([id, [cx, cy]]) => [id, { x: cx - 20, y: cy - 10 }])),
    measurements: new Map(entries.map(([id]) => [id, { width: 40, height: 20 }])),
  };
}

describe('findNodeInDirection', () => {
  const cases: Array<{
    name: string;
    centres: Record<string, [number, number]>;
    dir: Direction;
    order?: string[];
    want: string | undefined;
  }> = [
    {
      name: 'straight ahead beats a nearer topic off the axis (200 vs 325)',
      centres: { s: [0, 0], a: [100, 150], b: [200, 0] },
      dir: 'right',
      want: 'b',
    },
    {
      name: 'just outside the 1.6 cone',
      centres: { s: [0, 0], a: [100, 161] },
      dir: 'right',
      want: undefined,
    },
    { name: 'on the edge of the 1.6 cone', centres: { s: [0, 0], a: [100, 160] }, dir: 'right', want: 'a' },
    {
      name: 'down cone edge is 1.8 (180 = 1.8 x 100)',
      centres: { s: [0, 0], a: [180, 100] },
      dir: 'down',
      want: 'a',
    },
    { name: 'down cone excludes 181', centres: { s: [0, 0], a: [181, 100] }, dir: 'down', want: undefined },
    {
      name: 'up looks at negative y',
      centres: { s: [0, 0], a: [0, 50], b: [10, -80] },
      dir: 'up',
      want: 'b',
    },
    {
      name: 'left looks at negative x',
      centres: { s: [0, 0], a: [50, 0], b: [-90, 5] },
      dir: 'left',
      want: 'b',
    },
    {
      name: 'a topic level with the start is on no side',
      centres: { s: [0, 0], a: [0, 0] },
      dir: 'right',
      want: undefined,
    },
    {
      name: 'up and down need dy off zero',
      centres: { s: [0, 0], a: [30, 0] },
      dir: 'down',
      want: undefined,
    },
    {
      name: 'equal scores: the earlier candidate wins',
      centres: { s: [0, 0], a: [100, 20], b: [100, -20] },
      dir: 'right',
      order: ['b', 'a'],
      want: 'b',
    },
    {
      name: 'equal scores in the other order',
      centres: { s: [0, 0], a: [100, 20], b: [100, -20] },
      dir: 'right',
      order: ['a', 'b'],
      want: 'a',
    },
  ];

  it.each(cases)('$name', ({ centres, dir, order, want }) => {
    const ids = order ?? Object.keys(centres);
    expect(findNodeInDirection(layoutOf(centres), 's', dir, ids)).toBe(want);
  });

  it('uses the measured size for the centre, not the corner', () => {
    // Corners level, but the wide start box puts its centre right of the candidate's.
    const layout: LayoutGeometry = {
      positions: new Map([
        ['s', { x: 0, y: 0 }],
        ['a', { x: 100, y: 0 }],
      ]),
      measurements: new Map([
        ['s', { width: 400, height: 20 }],
        ['a', { width: 20, height: 20 }],
      ]),
    };
    expect(findNodeInDirection(layout, 's', 'right', ['s', 'a'])).toBeUndefined();
    expect(findNodeInDirection(layout, 's', 'left', ['s', 'a'])).toBe('a');
  });

  it('returns none without a start position and skips candidates without geometry', () => {
    const layout = layoutOf({ s: [0, 0], a: [100, 0] });
    expect(findNodeInDirection(layout, 'missing', 'right', ['a'])).toBeUndefined();
    const partial: LayoutGeometry = {
      positions: new Map([...layout.positions, ['ghost', { x: 40, y: -10 }]]),
      measurements: layout.measurements,
    };
    expect(findNodeInDirection(partial, 's', 'right', ['ghost', 'a', 'nowhere'])).toBe('a');
  });
});

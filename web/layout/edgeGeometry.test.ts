import { describe, expect, test } from 'vitest';
import { computeLayout } from './computeLayout';
import { edgeAnchors, edgePath } from './edgeGeometry';
import type { LayoutResult } from './layoutTypes';
import { buildMap } from './testing/buildMap';

const exampleLayout = computeLayout(
  buildMap([
    { id: 'R', parent: null, text: 'Plan' },
    { id: 'A', parent: 'R', text: 'Goals' },
    { id: 'B', parent: 'R', text: '学习' },
    { id: 'C', parent: 'R', text: 'Risks', icon: '⚠️' },
    { id: 'A1', parent: 'A', text: 'Ship it' },
    { id: 'A2', parent: 'A', text: 'Hire' },
  ]),
);

function connector(parentId: string, childId: string, layout: LayoutResult = exampleLayout): string {
  const anchors = edgeAnchors(undefined, layout, parentId, childId);
  if (anchors === undefined) throw new Error('no anchors');
  return edgePath(anchors.from, anchors.to, anchors.side);
}

describe('connectors on the example layout', () => {
  test.each([
    ['R', 'A', 'M 76 71 C 103 71, 105 100, 132 100'],
    ['R', 'B', 'M 0 71 C -24 71, -32 71, -56 71'],
    ['R', 'C', 'M 76 71 C 104 71, 104 18, 132 18'],
    ['A', 'A1', 'M 202 100 C 228.4 100, 231.6 76, 258 76'],
  ])('%s to %s', (parentId, childId, path) => {
    expect(connector(parentId, childId)).toBe(path);
  });

  test('no anchors when a position or a size is missing', () => {
    expect(edgeAnchors(undefined, exampleLayout, 'R', 'nope')).toBeUndefined();
    const noSize = { ...exampleLayout, measurements: new Map() };
    expect(edgeAnchors(undefined, noSize, 'R', 'A')).toBeUndefined();
  });

  test('a child centred exactly below its parent counts as right', () => {
    const layout: LayoutResult = {
      positions: new Map([
        ['p', { x: 0, y: 0 }],
        ['c', { x: 10, y: 100 }],
      ]),
      measurements: new Map([
        ['p', { width: 100, height: 40 }],
        ['c', { width: 80, height: 40 }],
      ]),
      bbox: { minX: 0, minY: 0, maxX: 100, maxY: 140 },
    };
    expect(edgeAnchors(undefined, layout, 'p', 'c')).toEqual({
      from: { x: 100, y: 20 },
      to: { x: 10, y: 120 },
      side: 'right',
    });
  });
});

describe('edgePath handles', () => {
  test.each([
    [
      'boxes 2 px apart: control points on the end points',
      { x: 0, y: 0 },
      { x: 2, y: 50 },
      'right',
      'M 0 0 C 0 0, 2 50, 2 50',
    ],
    [
      'a long straight connector: 126',
      { x: 0, y: 0 },
      { x: 300, y: 0 },
      'right',
      'M 0 0 C 126 0, 174 0, 300 0',
    ],
    ['a short one: half its length', { x: 0, y: 0 }, { x: 40, y: 0 }, 'right', 'M 0 0 C 20 0, 20 0, 40 0'],
    [
      'leftwards, negative numbers',
      { x: 0, y: 0.5 },
      { x: -40, y: -3 },
      'left',
      'M 0 0.5 C -20 0.5, -20 -3, -40 -3',
    ],
    [
      'large magnitudes stay plain digits',
      { x: 0, y: 0 },
      { x: 2e6, y: 0 },
      'right',
      'M 0 0 C 840000 0, 1160000 0, 2000000 0',
    ],
  ] as const)('%s', (_name, from, to, side, path) => {
    expect(edgePath(from, to, side)).toBe(path);
  });
});

import fc from 'fast-check';
import { describe, expect, test } from 'vitest';
import type { MapNode } from '../model/types';
import { computeLayout } from './computeLayout';
import { layoutSpacing } from './layoutSpacing';
import type { Size } from './layoutTypes';
import { overlappingBoxes } from './testing/boxOverlap';
import { buildMap, type TopicSpec } from './testing/buildMap';

const { siblingGap, subtreeGap, rootGap } = layoutSpacing;

/** A topic holding a 240 x 140 image above its line of text, as the page measures it. */
const IMAGE: Size = { width: 258, height: 166 };

type Side = 'left' | 'right';

/** Hotels, Flights (with Kid) and Food (with Ippudo) from top to bottom, under `parent`. */
function trip(parent: string, side: Side): TopicSpec[] {
  // Centre-out order at a tree top puts the first branch in the middle, so the lists differ.
  const names = parent === 'X' ? ['Flights', 'Hotels', 'Food'] : ['Hotels', 'Flights', 'Food'];
  return [
    ...names.map((id) => ({ id, parent, text: id, side })),
    { id: 'Kid', parent: 'Flights', text: 'Kid' },
    { id: 'Ippudo', parent: 'Food', text: 'Ippudo' },
  ];
}

function tripMap(depth: 'branch' | 'deeper', side: Side): TopicSpec[] {
  const root: TopicSpec = { id: 'X', parent: null, text: 'X' };
  if (depth === 'branch') return [root, ...trip('X', side)];
  return [root, { id: 'Trip', parent: 'X', text: 'Trip', side }, ...trip('Trip', side)];
}

function children(parent: string, count: number): TopicSpec[] {
  return Array.from({ length: count }, (_, i) => ({ id: `${parent}${i}`, parent, text: 'Goals' }));
}

describe('a topic taller than its children', () => {
  test.each([
    ['a branch of the tree top', 'branch', subtreeGap],
    ['a topic below a branch', 'deeper', siblingGap],
  ] as const)('as %s starts at its slot and its sibling follows below its box', (_name, depth, gap) => {
    for (const side of ['right', 'left'] as const) {
      const result = computeLayout(buildMap(tripMap(depth, side)), new Map([['Flights', IMAGE]]));
      const at = (id: string) => result.positions.get(id)!;
      expect(at('Flights').y, side).toBe(at('Hotels').y + 36 + gap);
      expect(at('Food').y, side).toBe(at('Flights').y + IMAGE.height + gap);
      expect(at('Ippudo').y, side).toBe(at('Food').y);
      // Still centred on its child.
      expect(at('Kid').y + 18, side).toBe(at('Flights').y + IMAGE.height / 2);
    }
  });
});

describe('stacked floating trees', () => {
  const main: TopicSpec[] = [{ id: 'R', parent: null, text: 'Plan' }, ...children('R', 2)];
  const line = computeLayout(buildMap(main)).bbox.maxY + rootGap;

  test('keep every box below the stacking line, the top still centred on x = 0', () => {
    const topics = [...main, { id: 'F', parent: null, text: 'Ideas' }, ...children('F', 12)];
    const result = computeLayout(buildMap(topics));
    const top = (id: string) => result.positions.get(id)!.y;
    const column = 6 * 36 + 5 * subtreeGap;
    // The highest branches of both columns stand on the line, the top box centred beside them.
    expect(top('F11')).toBe(line);
    expect(top('F10')).toBe(line);
    expect(result.positions.get('F')).toEqual({ x: -38, y: line + column / 2 - 18.8 });
    expect(Math.min(...children('F', 12).map((t) => top(t.id)))).toBe(line);
  });

  test.each([
    ['without children', []],
    ['with columns lower than its box', children('F', 2)],
  ])('stand with the top box on the line when %s', (_name, kids) => {
    const measured = new Map([['F', { width: 76, height: 120 }]]);
    const result = computeLayout(
      buildMap([...main, { id: 'F', parent: null, text: 'Ideas' }, ...kids]),
      measured,
    );
    expect(result.positions.get('F')!.x).toBe(-38);
    expect(result.positions.get('F')!.y).toBeCloseTo(line, 9);
  });

  test('a hand-placed tree stays where it was put, the next stacked one below the main tree', () => {
    const topics: TopicSpec[] = [
      ...main,
      { id: 'P', parent: null, text: 'Ideas', manualPosition: { x: 300, y: -500 } },
      ...children('P', 6),
      { id: 'F', parent: null, text: 'Ideas' },
      ...children('F', 6),
    ];
    const result = computeLayout(buildMap(topics));
    expect(result.positions.get('P')!.x).toBe(300);
    expect(result.positions.get('P')!.y).toBeCloseTo(-500, 9);
    // The last of three stands highest (centre-out order).
    expect(result.positions.get('F2')!.y).toBe(line);
  });
});

describe('no two drawn boxes overlap', () => {
  const floating = (id: string, count: number): TopicSpec[] => [
    { id, parent: null, text: 'Ideas' },
    ...children(id, count),
  ];
  const cases: Array<[string, TopicSpec[], Record<string, Size>]> = [
    ['an image topic among branches on the right', tripMap('branch', 'right'), { Flights: IMAGE }],
    ['an image topic among branches on the left', tripMap('branch', 'left'), { Flights: IMAGE }],
    ['a larger image', tripMap('branch', 'right'), { Flights: { width: 418, height: 500 } }],
    ['an image topic below a branch, right', tripMap('deeper', 'right'), { Flights: IMAGE }],
    ['an image topic below a branch, left', tripMap('deeper', 'left'), { Flights: IMAGE }],
    [
      'image topics inside image topics',
      [...tripMap('deeper', 'right'), ...children('Kid', 1)],
      { Flights: IMAGE, Kid: { width: 258, height: 400 }, Trip: { width: 258, height: 700 } },
    ],
    [
      // Centred between a first child with a large subtree and a small last child, the box sits low.
      'a tall topic centred off its block',
      [
        { id: 'X', parent: null, text: 'X' },
        // Centre-out order puts Q below P.
        { id: 'Q', parent: 'X', text: 'Q', side: 'right' },
        { id: 'P', parent: 'X', text: 'P', side: 'right' },
        { id: 'A', parent: 'P', text: 'A' },
        ...children('A', 9),
        { id: 'B', parent: 'P', text: 'B' },
      ],
      { P: { width: 100, height: 420 } },
    ],
    [
      'a tree top taller than both of its columns',
      [{ id: 'X', parent: null, text: 'X' }, ...children('X', 5)],
      { X: { width: 258, height: 400 } },
    ],
    [
      'a floating topic with twelve children below a main root with two',
      [{ id: 'R', parent: null, text: 'Plan' }, ...children('R', 2), ...floating('F', 12)],
      {},
    ],
    [
      'floating trees with image topics, one below the other',
      [...tripMap('deeper', 'left'), ...floating('F', 9), ...floating('G', 4), ...children('G1', 1)],
      { Flights: IMAGE, F3: IMAGE, G1: { width: 258, height: 600 } },
    ],
  ];

  test.each(cases)('%s', (_name, topics, sizes) => {
    const doc = buildMap(topics);
    expect(overlappingBoxes(doc, computeLayout(doc, new Map(Object.entries(sizes))))).toEqual([]);
  });

  test('on random maps without hand-placed topics', () => {
    const topicArb = fc.record({
      parent: fc.oneof({ weight: 8, arbitrary: fc.nat() }, { weight: 1, arbitrary: fc.constant(null) }),
      side: fc.constantFrom<MapNode['side'] | undefined>(undefined, undefined, 'left', 'right'),
      collapsed: fc.oneof(
        { weight: 6, arbitrary: fc.constant(false) },
        { weight: 1, arbitrary: fc.constant(true) },
      ),
      measured: fc.option(
        fc.record({ width: fc.integer({ min: 20, max: 300 }), height: fc.integer({ min: 20, max: 400 }) }),
        { nil: undefined },
      ),
    });
    fc.assert(
      fc.property(fc.array(topicArb, { minLength: 1, maxLength: 30 }), (drawn) => {
        const topics: TopicSpec[] = drawn.map((t, i) => ({
          id: `t${i}`,
          parent: i === 0 || t.parent === null ? null : `t${t.parent % i}`,
          text: 'Goals',
          ...(t.side ? { side: t.side } : {}),
          ...(t.collapsed ? { collapsed: true } : {}),
        }));
        const measured = new Map<string, Size>();
        drawn.forEach((t, i) => t.measured && measured.set(`t${i}`, t.measured));
        const doc = buildMap(topics);
        expect(overlappingBoxes(doc, computeLayout(doc, measured))).toEqual([]);
      }),
      { numRuns: 400 },
    );
  });
});

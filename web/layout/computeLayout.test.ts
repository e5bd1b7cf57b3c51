import { describe, expect, test } from 'vitest';
import type { MapDocument, MapNode } from '../model/types';
import { computeLayout } from './computeLayout';
import { buildMap, type TopicSpec } from './testing/buildMap';

const example: TopicSpec[] = [
  { id: 'R', parent: null, text: 'Plan' },
  { id: 'A', parent: 'R', text: 'Goals' },
  { id: 'B', parent: 'R', text: '学习' },
  { id: 'C', parent: 'R', text: 'Risks', icon: '⚠️' },
  { id: 'A1', parent: 'A', text: 'Ship it' },
  { id: 'A2', parent: 'A', text: 'Hire' },
  { id: 'F', parent: null, text: 'Ideas' },
];

function withTopics(topics: TopicSpec[], change: Record<string, Partial<TopicSpec>>): TopicSpec[] {
  return topics.map((topic) => ({ ...topic, ...change[topic.id] }));
}

function positionsOf(doc: MapDocument, measured?: Map<string, { width: number; height: number }>) {
  return Object.fromEntries(computeLayout(doc, measured).positions);
}

describe('computeLayout on the worked examples', () => {
  test('first example: positions, estimates and bounding box', () => {
    const result = computeLayout(buildMap(example));
    expect(Object.fromEntries(result.positions)).toEqual({
      R: { x: 0, y: 52.2 },
      C: { x: 132, y: 0 },
      A: { x: 132, y: 82 },
      A1: { x: 258, y: 58 },
      A2: { x: 258, y: 106 },
      B: { x: -126, y: 53 },
      F: { x: -38, y: 222 },
    });
    expect(Object.fromEntries(result.measurements)).toEqual({
      R: { width: 76, height: 37.6 },
      A: { width: 70, height: 36 },
      B: { width: 70, height: 36 },
      C: { width: 92, height: 36 },
      A1: { width: 82, height: 36 },
      A2: { width: 70, height: 36 },
      F: { width: 76, height: 37.6 },
    });
    expect(result.bbox).toEqual({ minX: -126, minY: 0, maxX: 340, maxY: 259.6 });
  });

  test('second example: a hand-placed subtree and a hand-placed floating topic', () => {
    const topics = withTopics(example, {
      A1: { manualPosition: { x: 400, y: 300 } },
      F: { manualPosition: { x: -300, y: -200 } },
    });
    topics.push({ id: 'X', parent: 'A1', text: 'Now' });
    const result = computeLayout(buildMap(topics));
    expect(Object.fromEntries(result.positions)).toEqual({
      R: { x: 0, y: 28.2 },
      C: { x: 132, y: 0 },
      A: { x: 132, y: 58 },
      A2: { x: 258, y: 58 },
      B: { x: -126, y: 29 },
      A1: { x: 400, y: 300 },
      X: { x: 538, y: 300 },
      F: { x: -300, y: -200 },
    });
    expect(result.bbox).toEqual({ minX: -300, minY: -200, maxX: 608, maxY: 336 });
  });

  test('is pure: equal inputs give equal results, the measured map is left alone', () => {
    const doc = buildMap(example);
    const measured = new Map([['A', { width: 100, height: 50 }]]);
    const first = computeLayout(doc, measured);
    expect(computeLayout(doc, measured)).toEqual(first);
    expect([...measured]).toEqual([['A', { width: 100, height: 50 }]]);
  });
});

describe('computeLayout placement rules', () => {
  test('a lone main root is centred on y = 0', () => {
    const result = computeLayout(buildMap([{ id: 'R', parent: null, text: 'Plan' }]));
    expect(result.positions.get('R')).toEqual({ x: 0, y: -18.8 });
    expect(result.bbox).toEqual({ minX: 0, minY: -18.8, maxX: 76, maxY: 18.8 });
  });

  test('no main root: no positions, zero box, sizes still given', () => {
    const doc = { ...buildMap(example), rootId: 'missing' };
    const result = computeLayout(doc);
    expect(result.positions.size).toBe(0);
    expect(result.bbox).toEqual({ minX: 0, minY: 0, maxX: 0, maxY: 0 });
    expect(result.measurements.get('R')).toEqual({ width: 76, height: 37.6 });
  });

  test.each([
    ['two branches: the first stands below the second', 2, ['b1', 'b0']],
    ['three branches: the first stands in the middle', 3, ['b1', 'b0', 'b2']],
    ['five branches: c3, c1, c0, c2, c4', 5, ['b3', 'b1', 'b0', 'b2', 'b4']],
  ])('centre-out order, %s', (_name, n, topToBottom) => {
    const topics: TopicSpec[] = [{ id: 'R', parent: null, text: 'R' }];
    for (let i = 0; i < n; i++) topics.push({ id: `b${i}`, parent: 'R', text: 'x', side: 'right' });
    const positions = positionsOf(buildMap(topics));
    const order = topics
      .slice(1)
      .map((t) => t.id)
      .sort((a, b) => positions[a].y - positions[b].y);
    expect(order).toEqual(topToBottom);
  });

  test('a hand-placed child at index 0 still counts towards the sides', () => {
    const positions = positionsOf(
      buildMap([
        { id: 'R', parent: null, text: 'Plan' },
        { id: 'P', parent: 'R', text: 'Goals', manualPosition: { x: 500, y: 500 } },
        { id: 'L', parent: 'R', text: 'Goals' },
      ]),
    );
    expect(positions.L.x).toBe(-126);
    expect(positions.P).toEqual({ x: 500, y: 500 });
  });

  test.each([
    ['"right"', 'right', 132],
    ['"left" on a branch', 'left', -126],
    ['an unknown value', 'up', 132],
  ])('side %s at the tree top', (_name, side, x) => {
    const positions = positionsOf(
      buildMap([
        { id: 'R', parent: null, text: 'Plan' },
        { id: 'other', parent: 'R', text: 'Goals' },
        { id: 'S', parent: 'R', text: 'Goals', side: side as MapNode['side'] },
      ]),
    );
    expect(positions.S.x).toBe(x);
  });

  test('a deeper side value changes nothing; a hand-placed one turns its subtree', () => {
    const positions = positionsOf(
      buildMap([
        { id: 'R', parent: null, text: 'Plan' },
        { id: 'A', parent: 'R', text: 'Goals' },
        { id: 'A1', parent: 'A', text: 'Goals', side: 'left' },
        { id: 'H', parent: 'A', text: 'Goals', side: 'left', manualPosition: { x: -400, y: 0 } },
        { id: 'H1', parent: 'H', text: 'Goals' },
        { id: 'G', parent: 'A', text: 'Goals', manualPosition: { x: -800, y: 0 } },
        { id: 'G1', parent: 'G', text: 'Goals' },
      ]),
    );
    expect(positions.A1.x).toBe(132 + 70 + 56);
    expect(positions.H1.x).toBe(-400 - 56 - 70);
    // No side: grows rightwards wherever it stands.
    expect(positions.G1.x).toBe(-800 + 70 + 56);
  });

  test('a collapsed topic below the tree top closes up its subtree', () => {
    const positions = positionsOf(buildMap(withTopics(example, { A: { collapsed: true } })));
    expect(positions.A1).toBeUndefined();
    expect(positions.A2).toBeUndefined();
    expect(positions.A).toEqual({ x: 132, y: 58 });
  });

  test('a collapsed main root keeps its place and branches; the box shrinks, floating topics move up', () => {
    const result = computeLayout(buildMap(withTopics(example, { R: { collapsed: true } })));
    const positions = Object.fromEntries(result.positions);
    expect(positions.R).toEqual({ x: 0, y: 52.2 });
    expect(positions.A1).toEqual({ x: 258, y: 58 });
    expect(positions.F).toEqual({ x: -38, y: 52.2 + 37.6 + 80 });
    expect(result.bbox).toEqual({ minX: -38, minY: 52.2, maxX: 76, maxY: 52.2 + 37.6 + 80 + 37.6 });
  });

  test('a hand-placed topic under a collapsed topic has no position', () => {
    const positions = positionsOf(
      buildMap(withTopics(example, { A: { collapsed: true }, A1: { manualPosition: { x: 1, y: 2 } } })),
    );
    expect(positions.A1).toBeUndefined();
  });

  test('a placed floating topic leaves the stacking line alone', () => {
    const positions = positionsOf(
      buildMap([
        ...withTopics(example, { F: { manualPosition: { x: 900, y: 900 } } }),
        { id: 'G', parent: null, text: 'Ideas' },
      ]),
    );
    expect(positions.F).toEqual({ x: 900, y: 900 });
    expect(positions.G).toEqual({ x: -38, y: 222 });
  });

  test('a floating tree whose columns are taller than its top box has its highest box on the stacking line', () => {
    const positions = positionsOf(
      buildMap([
        { id: 'R', parent: null, text: 'Plan' },
        { id: 'F', parent: null, text: 'Ideas' },
        { id: 'F1', parent: 'F', text: 'Goals' },
        { id: 'F2', parent: 'F', text: 'Goals' },
        { id: 'F3', parent: 'F', text: 'Goals' },
      ]),
    );
    const line = 18.8 + 80;
    // Right column F3 over F1 (94 high), left F2 (36): the right one starts on the line, F is centred on it.
    expect(positions.F3.y).toBeCloseTo(line, 10);
    expect(positions.F.x).toBe(-38);
    expect(positions.F.y).toBeCloseTo(line + (94 - 37.6) / 2, 10);
    expect(positions.F2.x).toBe(-38 - 56 - 70);
    expect(positions.F2.y).toBeCloseTo(positions.F.y + 18.8 - 18, 10);
  });

  test('a topic taller than its children is centred on them', () => {
    const measured = new Map([['A', { width: 70, height: 100 }]]);
    const positions = positionsOf(
      buildMap([
        { id: 'R', parent: null, text: 'Plan' },
        { id: 'A', parent: 'R', text: 'Goals' },
        { id: 'A1', parent: 'A', text: 'Goals' },
      ]),
      measured,
    );
    // Column height 100 from slot 0; A centred on A1 (centre 18 + 32 after the move).
    expect(positions.A.y - positions.A1.y).toBe(18 - 50);
  });

  test('measured sizes replace the estimate, also for images; stale ids pass through', () => {
    const measured = new Map([
      ['A', { width: 200, height: 40 }],
      ['gone', { width: 1, height: 1 }],
    ]);
    const doc = buildMap(
      withTopics(example, { A: { image: { src: 'data:', naturalWidth: 640, naturalHeight: 480 } } }),
    );
    const result = computeLayout(doc, measured);
    expect(result.measurements.get('A')).toEqual({ width: 200, height: 40 });
    expect(result.measurements.get('gone')).toEqual({ width: 1, height: 1 });
    expect(result.positions.get('A1')?.x).toBe(132 + 200 + 56);
  });
});

function chain(depth: number): MapDocument {
  const nodes: Record<string, MapNode> = {};
  for (let i = 0; i < depth; i++) {
    nodes[`n${i}`] = {
      id: `n${i}`,
      parentId: i === 0 ? null : `n${i - 1}`,
      text: 't',
      children: i + 1 < depth ? [`n${i + 1}`] : [],
      meta: { createdAt: 0, updatedAt: 0 },
    };
  }
  return { ...buildMap([]), rootId: 'n0', nodes };
}

describe('computeLayout on damaged documents', () => {
  test('a 100,000-deep chain lays out without overflowing the stack', () => {
    const result = computeLayout(chain(100_000));
    expect(result.positions.size).toBe(100_000);
    expect(result.positions.get('n99999')?.x).toBe(132 + 99_998 * 126);
    expect(Number.isFinite(result.bbox.maxX)).toBe(true);
    // A large input on a busy machine: the bound is for a hang, not a speed check.
  }, 60_000);

  test('cycles and shared children end and place each topic once', () => {
    const doc = buildMap(example);
    doc.nodes.A1.children.push('R', 'A');
    doc.nodes.B.children.push('A2', 'B', 'missing');
    doc.nodes.R.children.push('A', 'F');
    doc.nodes.A.parentId = 'A1';
    const result = computeLayout(doc);
    expect([...result.positions.keys()].sort()).toEqual(['A', 'A1', 'A2', 'B', 'C', 'F', 'R']);
    for (const { x, y } of result.positions.values()) expect(Number.isFinite(x + y)).toBe(true);
  });

  test('a shown hand-placed topic whose parent link disagrees still stands at its place', () => {
    const doc = buildMap(example);
    doc.nodes.H = {
      ...doc.nodes.A2,
      id: 'H',
      parentId: 'ghost',
      manualPosition: { x: 7, y: 9 },
      children: [],
    };
    doc.nodes.R.children.push('H');
    expect(computeLayout(doc).positions.get('H')).toEqual({ x: 7, y: 9 });
  });

  test('a floating topic listed as a child is still laid out as its own tree', () => {
    const doc = buildMap(example);
    doc.nodes.R.children.push('F');
    expect(computeLayout(doc).positions.get('F')).toEqual({ x: -38, y: 222 });
  });

  test('a cycle of parents with hand-placed topics ends without placing them', () => {
    const doc = buildMap(example);
    doc.nodes.P = { ...doc.nodes.A2, id: 'P', parentId: 'Q', manualPosition: { x: 1, y: 1 }, children: [] };
    doc.nodes.Q = { ...doc.nodes.A2, id: 'Q', parentId: 'P', manualPosition: { x: 1, y: 1 }, children: [] };
    expect(computeLayout(doc).positions.has('P')).toBe(false);
  });

  test('wrong field types count as absent and never give NaN', () => {
    const doc = buildMap(example);
    const loose = doc.nodes as unknown as Record<string, Record<string, unknown>>;
    loose.A.text = 42;
    loose.A.children = 'A1';
    loose.C.image = { src: 'x', naturalWidth: 0 };
    loose.B.manualPosition = { x: Number.NaN, y: 3 };
    loose.A2.image = { src: 'x', naturalWidth: 10, naturalHeight: 'tall', displayWidth: Infinity };
    loose.junk = null as unknown as Record<string, unknown>;
    const result = computeLayout(doc, new Map([['F', { width: Number.NaN, height: 10 }]]));
    expect(result.measurements.get('A')).toEqual({ width: 70, height: 36 });
    expect(result.measurements.get('C')).toEqual({ width: 218, height: 200 + 6 + 36 });
    expect(result.measurements.get('F')).toEqual({ width: 76, height: 37.6 });
    expect(result.positions.get('B')?.x).toBe(-126);
    for (const value of Object.values(result.bbox)) expect(Number.isFinite(value)).toBe(true);
  });
});

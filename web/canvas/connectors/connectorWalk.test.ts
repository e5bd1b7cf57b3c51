import { describe, expect, it } from 'vitest';
import { computeLayout, type LayoutResult } from '../../layout';
import { buildMap, type TopicSpec } from '../../layout/testing/buildMap';
import { connectorFrame, connectorWalk } from './connectorWalk';

const topics: TopicSpec[] = [
  { id: 'r', parent: null, text: 'Root' },
  { id: 'a', parent: 'r', text: 'A' },
  { id: 'a1', parent: 'a', text: 'A1' },
  { id: 'b', parent: 'r', text: 'B' },
  { id: 'F', parent: null, text: 'Float' },
  { id: 'f', parent: 'F', text: 'f' },
];

function walk(specs: TopicSpec[]) {
  const doc = buildMap(specs);
  return connectorWalk(doc, computeLayout(doc));
}

describe('connectorWalk', () => {
  it('draws every shown pair once, in stack order, with connectors leaving roots at depth 0', () => {
    const connectors = walk(topics);
    expect(connectors.map((c) => [c.key, c.depth])).toEqual([
      ['F-f', 0],
      ['r-a', 0],
      ['r-b', 0],
      ['a-a1', 1],
    ]);
    for (const c of connectors) expect(c.d).toMatch(/^M \S+ \S+ C \S+ \S+, \S+ \S+, \S+ \S+$/);
  });

  it('leaves out what lies under a collapsed topic, all of it under a collapsed main root', () => {
    const collapsedA = topics.map((t) => (t.id === 'a' ? { ...t, collapsed: true } : t));
    expect(walk(collapsedA).map((c) => c.key)).toEqual(['F-f', 'r-a', 'r-b']);
    const collapsedRoot = topics.map((t) => (t.id === 'r' ? { ...t, collapsed: true } : t));
    expect(walk(collapsedRoot).map((c) => c.key)).toEqual(['F-f']);
  });

  it('leaves a hand-placed child left of its parent from the parent’s left edge', () => {
    const doc = buildMap([
      { id: 'r', parent: null, text: 'Root' },
      { id: 'a', parent: 'r', text: 'A' },
      { id: 'a1', parent: 'a', text: 'A1', manualPosition: { x: -400, y: 0 } },
    ]);
    const layout = computeLayout(doc);
    const c = connectorWalk(doc, layout).find((x) => x.key === 'a-a1')!;
    const parentX = layout.positions.get('a')!.x;
    expect(c.d.startsWith(`M ${String(parentX)} `)).toBe(true);
  });

  it('ends on a cycle and on dangling children', () => {
    const doc = buildMap(topics);
    doc.nodes.a1.children = ['r', 'missing', 'a'];
    doc.nodes.b.children = ['a1'];
    const connectors = connectorWalk(doc, computeLayout(doc));
    expect(new Set(connectors.map((c) => c.key.split('-')[1])).size).toBe(connectors.length);
  });
});

describe('connectorFrame', () => {
  it('reaches 200 px beyond the lone root on every side', () => {
    const layout: LayoutResult = {
      positions: new Map(),
      measurements: new Map(),
      bbox: { minX: 0, minY: -18.8, maxX: 76, maxY: 18.8 },
    };
    const frame = connectorFrame(layout);
    expect(frame.left).toBe(-200);
    expect(frame.top).toBe(-218.8);
    expect(frame.width).toBe(476);
    expect(frame.height).toBeCloseTo(437.6, 9);
  });
});

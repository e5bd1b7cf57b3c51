import fc from 'fast-check';
import { expect, test } from 'vitest';
import type { MapDocument, MapNode } from '../model/types';
import { computeLayout } from './computeLayout';
import type { Size } from './layoutTypes';
import { buildMap, type TopicSpec } from './testing/buildMap';
import { drawnTopics } from './testing/boxOverlap';
import { referenceLayout } from './testing/referenceLayout';

const topicArb = fc.record({
  parent: fc.oneof({ weight: 8, arbitrary: fc.nat() }, { weight: 1, arbitrary: fc.constant(null) }),
  text: fc.constantFrom('', 'Plan', '学习', 'A longer topic text', '**b** and [l](x)'),
  icon: fc.option(fc.constant('⭐'), { nil: undefined }),
  side: fc.constantFrom<MapNode['side'] | undefined>(undefined, undefined, 'left', 'right'),
  collapsed: fc.oneof(
    { weight: 6, arbitrary: fc.constant(undefined) },
    { weight: 1, arbitrary: fc.constant(true) },
  ),
  manual: fc.oneof(
    { weight: 6, arbitrary: fc.constant(undefined) },
    {
      weight: 1,
      arbitrary: fc.record({
        x: fc.integer({ min: -900, max: 900 }),
        y: fc.integer({ min: -900, max: 900 }),
      }),
    },
  ),
  measured: fc.option(
    fc.record({ width: fc.integer({ min: 20, max: 300 }), height: fc.integer({ min: 20, max: 200 }) }),
    {
      nil: undefined,
    },
  ),
});

test('matches the step-by-step layout on random well-formed maps', () => {
  fc.assert(
    fc.property(fc.array(topicArb, { minLength: 1, maxLength: 30 }), (drawn) => {
      const topics: TopicSpec[] = drawn.map((t, i) => ({
        id: `t${i}`,
        parent: i === 0 || t.parent === null ? null : `t${t.parent % i}`,
        text: t.text,
        ...(t.icon ? { icon: t.icon } : {}),
        ...(t.side ? { side: t.side } : {}),
        ...(t.collapsed ? { collapsed: true } : {}),
        ...(t.manual ? { manualPosition: t.manual } : {}),
      }));
      const measured = new Map<string, Size>();
      drawn.forEach((t, i) => t.measured && measured.set(`t${i}`, t.measured));
      const doc = buildMap(topics);
      expect(computeLayout(doc, measured)).toEqual(referenceLayout(doc, measured));
    }),
    { numRuns: 400 },
  );
});

test('damaged maps (cycles, shared, dangling and disagreeing links) end with every shown topic placed', () => {
  const id = fc.integer({ min: 0, max: 14 }).map((i) => `t${i}`);
  const damagedTopic = fc.record({
    parentId: fc.oneof(fc.constant(null), id, fc.constant('ghost')),
    children: fc.array(
      fc.oneof({ weight: 5, arbitrary: id }, { weight: 1, arbitrary: fc.constant('ghost') }),
      {
        maxLength: 4,
      },
    ),
    collapsed: fc.boolean(),
    manual: fc.option(fc.record({ x: fc.integer(), y: fc.integer() }), { nil: undefined }),
  });
  fc.assert(
    fc.property(fc.array(damagedTopic, { minLength: 1, maxLength: 15 }), (drawn) => {
      const nodes: Record<string, MapNode> = {};
      drawn.forEach((t, i) => {
        nodes[`t${i}`] = {
          id: `t${i}`,
          parentId: t.parentId,
          text: 'x',
          children: t.children,
          meta: { createdAt: 0, updatedAt: 0 },
          ...(t.collapsed ? { collapsed: true } : {}),
          ...(t.manual ? { manualPosition: t.manual } : {}),
        };
      });
      const doc: MapDocument = { ...buildMap([]), rootId: 't0', nodes };
      const result = computeLayout(doc);
      for (const { x, y } of result.positions.values()) expect(Number.isFinite(x + y)).toBe(true);
      for (const shown of drawnTopics(doc)) expect(result.positions.has(shown)).toBe(true);
    }),
    { numRuns: 500 },
  );
});

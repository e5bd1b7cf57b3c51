import fc from 'fast-check';
import { expect, test } from 'vitest';
import type { MapNode } from '../model/types';
import { computeLayout } from './computeLayout';
import type { Size } from './layoutTypes';
import { buildMap, type TopicSpec } from './testing/buildMap';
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

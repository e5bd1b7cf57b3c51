import { describe, expect, it } from 'vitest';
import { buildMap } from '../../layout/testing/buildMap';
import { visibleNodeIds } from './shownTopics';

// Main tree r{a{a1,a2}, b}, then floating F1{f}, F2, in that document order.
const doc = buildMap([
  { id: 'r', parent: null, text: 'Root' },
  { id: 'a', parent: 'r', text: 'Alpha **Be**ta' },
  { id: 'a1', parent: 'a', text: 'hidden be', note: '' },
  { id: 'a2', parent: 'a', text: 'x' },
  { id: 'b', parent: 'r', text: 'plain', note: 'Note with BE' },
  { id: 'F1', parent: null, text: 'Float one' },
  { id: 'f', parent: 'F1', text: 'child' },
  { id: 'F2', parent: null, text: 'Float two' },
]);

describe('visibleNodeIds', () => {
  it('draws the last floating tree first and the main tree last, last child first', () => {
    expect(visibleNodeIds(doc)).toEqual(['F2', 'F1', 'f', 'r', 'b', 'a', 'a2', 'a1']);
  });

  it('hides what lies under a collapsed topic', () => {
    const collapsed = { ...doc, nodes: { ...doc.nodes, a: { ...doc.nodes.a, collapsed: true } } };
    expect(visibleNodeIds(collapsed)).toEqual(['F2', 'F1', 'f', 'r', 'b', 'a']);
  });

  it('ends on cycles, shared and dangling children', () => {
    const broken = {
      ...doc,
      nodes: {
        ...doc.nodes,
        a1: { ...doc.nodes.a1, children: ['r', 'a', 'missing'] },
        b: { ...doc.nodes.b, children: ['a2'] },
        f: { ...doc.nodes.f, children: undefined as unknown as string[] },
      },
    };
    const ids = visibleNodeIds(broken);
    expect(new Set(ids).size).toBe(ids.length);
    expect(ids.sort()).toEqual(['F1', 'F2', 'a', 'a1', 'a2', 'b', 'f', 'r']);
  });
});

import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createDocStore } from '../store';
import { docFrom } from '../testing/fixtures';
import { childrenOf } from '../tree';
import type { MapDocument, MapNode } from '../types';

const NOW = 5_000;

beforeEach(() => {
  // One frozen clock: every id is drawn in the same millisecond, so some draws collide.
  vi.useFakeTimers();
  vi.setSystemTime(NOW);
});
afterEach(() => vi.useRealTimers());

/** `doc` with the topic's `children` left out, as a damaged file may have it. */
function withoutChildren(doc: MapDocument, id: string): MapDocument {
  delete (doc.nodes[id] as Partial<MapNode>).children;
  return doc;
}

describe('the assistant adding many topics at once', () => {
  it.each([
    { n: 1, parent: 'A', doc: () => docFrom({ R: ['A'], A: ['A1'] }, { A: { collapsed: true } }) },
    { n: 100, parent: 'B', doc: () => docFrom({ R: ['A', 'B'], A: ['A1'] }) },
    { n: 5_000, parent: 'R', doc: () => docFrom({ R: ['A', 'B'], A: ['A1'], F: ['F1'] }) },
    { n: 3, parent: 'A', doc: () => withoutChildren(docFrom({ R: ['A'] }), 'A') },
  ])('$n topics under $parent are one step that undo and redo restore exactly', ({ n, parent, doc }) => {
    const store = createDocStore(doc());
    const s = () => store.getState();
    const before = s().doc;
    const texts = Array.from({ length: n }, (_, i) => `topic ${i}`);

    const ids = s().aiAddChildren(parent, texts);
    const after = s().doc;

    expect(new Set(ids).size).toBe(n);
    expect(ids.filter((id) => Object.hasOwn(before.nodes, id))).toEqual([]);
    expect(s().history.undo.map((entry) => entry.kind)).toEqual(['ai-add']);
    expect(Object.keys(after.nodes)).toEqual([...Object.keys(before.nodes), ...ids]);
    expect(after.nodes[parent].children).toEqual([...childrenOf(before.nodes[parent]), ...ids]);
    expect(after.nodes[parent].collapsed).not.toBe(true);
    ids.forEach((id, i) => {
      expect(after.nodes[id]).toEqual({
        id,
        parentId: parent,
        text: texts[i],
        children: [],
        meta: { createdAt: NOW, updatedAt: NOW },
      });
      expect(Object.isFrozen(after.nodes[id]) && Object.isFrozen(after.nodes[id].meta)).toBe(true);
    });
    expect(after.meta.updatedAt).toBe(NOW);
    expect(Object.isFrozen(after) && Object.isFrozen(after.nodes)).toBe(true);
    for (const id of Object.keys(before.nodes)) {
      if (id !== parent) expect(after.nodes[id]).toBe(before.nodes[id]);
    }

    s().undo();
    expect(s().doc).toEqual(before);
    expect(Object.keys(s().doc.nodes)).toEqual(Object.keys(before.nodes));
    s().redo();
    expect(s().doc).toEqual(after);
    expect(Object.keys(s().doc.nodes)).toEqual(Object.keys(after.nodes));
  });
});

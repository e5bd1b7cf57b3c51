import { beforeEach, describe, expect, it } from 'vitest';
import { setLocale } from '../../i18n';
import { buildMap } from '../../layout/testing/buildMap';
import { createDocStore, type DocStore } from '../../model';
import { generateStress } from '../../model/stress';
import { docFrom } from '../../model/testing/fixtures';
import type { MapDocument, MapNode } from '../../model/types';
import { searchHits } from './searchHits';
import { searchIndexOf } from './searchIndex';
import { walkSearchHits } from './testing/walkSearchHits';

beforeEach(() => setLocale('en'));

/** Every topic's text is "t-" and its id, so the query "t-" lists the shown topics in search order. */
/** A child named "ghost" names no topic. */
function named(tree: Record<string, string[]>, extra: Record<string, Partial<MapNode>> = {}): MapDocument {
  const doc = docFrom(tree, extra);
  delete doc.nodes.ghost;
  for (const [id, node] of Object.entries(doc.nodes)) if (!extra[id]?.text) node.text = `t-${id}`;
  return doc;
}

// R [A [A1], B (collapsed) [B1]], floating F [F1], floating G
const trip = docFrom(
  { R: ['A', 'B'], A: ['A1'], B: ['B1'], F: ['F1'], G: [] },
  {
    R: { text: 'Plan the trip' },
    A: { text: '**Packing** list', note: 'pack light' },
    A1: { text: 'Passport', note: 'check the *expiry*' },
    B: { text: 'Budget', collapsed: true },
    B1: { text: 'Plane tickets' },
    F: { text: 'Ideas [pack](https://x.test/pack)' },
    F1: { text: 'PACKED lunch' },
    G: { text: 'Misc' },
  },
);

const floating = buildMap([
  { id: 'r', parent: null, text: 'Root' },
  { id: 'a', parent: 'r', text: 'Alpha **Be**ta' },
  { id: 'a1', parent: 'a', text: 'hidden be', note: '' },
  { id: 'b', parent: 'r', text: 'plain', note: 'Note with BE' },
  { id: 'F1', parent: null, text: 'Float one' },
  { id: 'f', parent: 'F1', text: 'child', collapsed: true },
  { id: 'F2', parent: null, text: 'Float two' },
]);

function damaged(): MapDocument {
  // A record that is not an object and a topic without `children`.
  const doc = named({ R: ['A', 'ghost', 'N', 'C'], A: ['A1'] });
  (doc.nodes as Record<string, unknown>).N = null;
  delete (doc.nodes.C as Partial<MapNode>).children;
  return doc;
}

function stressWithCollapsedBranch(): MapDocument {
  const doc = generateStress(2000);
  const branch = doc.nodes[doc.rootId].children[2];
  doc.nodes[branch] = { ...doc.nodes[branch], collapsed: true };
  return doc;
}

const LETTERS = [...'abcdefghijklmnopqrstuvwxyz'];

describe('search hits from the index', () => {
  it.each([
    {
      name: 'collapsed branches, notes, markup and floating trees',
      doc: trip,
      queries: ['pack', '  PACK ', 'light', '**', '*', 'x.test', 'plane', 'budget', ''],
    },
    { name: 'floating trees after the main tree', doc: floating, queries: [' be ', 'float', 'child'] },
    {
      name: 'a cycle and a topic listed as its own child',
      doc: named({ R: ['A'], A: ['R', 'ghost', 'A', 'B'] }),
      queries: ['t-'],
      expected: ['R', 'A', 'B'],
    },
    {
      name: 'a child shared by two parents shows once, where it is first met',
      doc: named({ R: ['A', 'B'], A: ['C'], B: ['C', 'D'] }),
      queries: ['t-'],
      expected: ['R', 'A', 'C', 'B', 'D'],
    },
    {
      name: 'a floating topic that is also a child of the main tree',
      doc: named({ R: ['A', 'F'], F: ['F1'] }, { F: { parentId: null } }),
      queries: ['t-'],
      expected: ['R', 'A', 'F', 'F1'],
    },
    {
      name: 'dangling ids, a record that is not an object and a missing child list',
      doc: damaged(),
      queries: ['t-'],
      expected: ['R', 'A', 'A1', 'C'],
    },
    {
      name: 'a collapsed main root',
      doc: named({ R: ['A'], F: ['F1'] }, { R: { collapsed: true } }),
      queries: ['t-'],
      expected: ['R', 'F', 'F1'],
    },
    { name: 'a stress map with a collapsed branch', doc: stressWithCollapsedBranch(), queries: [] },
  ])('$name: the same hits as a walk, in tree order', ({ doc, queries, expected }) => {
    for (const query of [...queries, ...LETTERS])
      expect(searchHits(doc, query)).toEqual(walkSearchHits(doc, query));
    if (expected) expect(searchHits(doc, queries[0])).toEqual(expected);
  });

  it('is kept with the document value: one index per document, the old document keeps its hits', () => {
    const store = createDocStore(structuredClone(trip));
    const before = store.getState().doc;
    expect(searchIndexOf(before)).toBe(searchIndexOf(before));
    store.getState().rename('G', 'Pack more');
    expect(searchIndexOf(store.getState().doc)).not.toBe(searchIndexOf(before));
    expect(searchHits(before, 'pack')).toEqual(['A', 'F', 'F1']);
    expect(searchHits(store.getState().doc, 'pack')).toEqual(['A', 'F', 'F1', 'G']);
  });
});

describe('search hits follow every edit', () => {
  let store: DocStore;
  const hits = (query: string) => searchHits(store.getState().doc, query);

  it.each<[string, (s: DocStore) => void, string, string[]]>([
    ['expanding a branch adds its topics', (s) => s.getState().toggleCollapse('B'), 'plane', ['B1']],
    ['collapsing a branch drops them', (s) => s.getState().toggleCollapse('A'), 'pass', []],
    ['a rename', (s) => s.getState().rename('G', '**Plane** spotting'), 'plane', ['G']],
    ['a new note', (s) => s.getState().setNote('R', 'Plane or train?'), 'plane', ['R']],
    ['a removed note', (s) => s.getState().setNote('A', null), 'light', []],
    ['a removed topic', (s) => s.getState().remove('A'), 'pass', []],
    ['a move into the main tree', (s) => s.getState().moveNode('F1', 'R', 0), 'packed', ['F1']],
    ['a move before a sibling', (s) => s.getState().moveNode('F1', 'R', 0), 'pack', ['F1', 'A', 'F']],
    [
      'a topic made floating keeps its place in `nodes` order among the floating trees',
      (s) => s.getState().detachManyToFloatingRoot(['A']),
      'pack',
      ['A', 'F', 'F1'],
    ],
    [
      'an undo',
      (s) => {
        s.getState().rename('G', 'Plane');
        s.getState().undo();
      },
      'plane',
      [],
    ],
  ])('%s', (_label, edit, query, expected) => {
    store = createDocStore(structuredClone(trip));
    hits(query); // the index of the document before the edit
    edit(store);
    expect(hits(query)).toEqual(expected);
    expect(hits(query)).toEqual(walkSearchHits(store.getState().doc, query));
  });
});

import { describe, expect, it } from 'vitest';
import { createDocStore } from '../../model';
import { docFrom } from '../../model/testing/fixtures';
import {
  draggedIds,
  dropZoneAt,
  indentMove,
  outdentMove,
  planDrop,
  refusesDrop,
  rowClick,
  type DropPlan,
  type OutlineDropTarget,
} from './outlineMoves';
import { flattenOutline } from './outlineRows';

// R [A [A1, A2], B, C [C1]], floating F [F1]; C collapsed, so C1 has no row.
const doc = docFrom(
  { R: ['A', 'B', 'C'], A: ['A1', 'A2'], C: ['C1'], F: ['F1'] },
  { C: { collapsed: true } },
);
const { rows, indexOf } = flattenOutline(doc, '');

describe('drop zones', () => {
  it.each([
    [0, 'before'],
    [0.24, 'before'],
    [0.25, 'into'],
    [0.5, 'into'],
    [0.75, 'into'],
    [0.76, 'after'],
    [1, 'after'],
  ])('at %s of the row height: %s', (fraction, zone) => {
    expect(dropZoneAt(fraction * 100, 100)).toBe(zone);
  });
});

describe('dragged topics', () => {
  it.each([
    { name: 'a row outside the selection goes alone', selected: ['B', 'A1'], row: 'A2', ids: ['A2'] },
    { name: 'a selected row alone goes alone', selected: ['B'], row: 'B', ids: ['B'] },
    {
      name: 'a row selected with others takes them in row order',
      selected: ['F1', 'B', 'A1'],
      row: 'B',
      ids: ['A1', 'B', 'F1'],
    },
    { name: 'hidden topics and the main root stay', selected: ['C1', 'R', 'B'], row: 'B', ids: ['B'] },
  ])('$name', ({ selected, row, ids }) => {
    expect(draggedIds(indexOf, new Set(selected), row, doc.rootId)).toEqual(ids);
  });
});

describe('drop refusals', () => {
  it.each([
    [[], 'B', true],
    [['A'], 'A', true],
    [['A'], 'A2', true], // inside the dragged subtree
    [['B', 'A'], 'A1', true],
    [['A1'], 'A', false],
    [['A'], 'B', false],
  ])('%j onto %s refused: %s', (dragged, target, refused) => {
    expect(refusesDrop(doc.nodes, dragged, target)).toBe(refused);
  });
});

describe('drop plans', () => {
  const row = (id: string, zone: 'before' | 'into' | 'after'): OutlineDropTarget => ({
    kind: 'row',
    id,
    zone,
  });
  it.each<{ name: string; dragged: string[]; target: OutlineDropTarget; plan: DropPlan | null }>([
    {
      name: 'into a topic: last children',
      dragged: ['A1'],
      target: row('B', 'into'),
      plan: { kind: 'move', ids: ['A1'], parentId: 'B', index: 0 },
    },
    {
      name: 'into a collapsed topic expands it',
      dragged: ['B'],
      target: row('C', 'into'),
      plan: { kind: 'move', ids: ['B'], parentId: 'C', index: 1, expand: 'C' },
    },
    {
      name: 'before a topic: its place',
      dragged: ['F1'],
      target: row('A2', 'before'),
      plan: { kind: 'move', ids: ['F1'], parentId: 'A', index: 1 },
    },
    {
      name: 'after a topic: the place after it',
      dragged: ['F1', 'B'],
      target: row('A2', 'after'),
      plan: { kind: 'move', ids: ['F1', 'B'], parentId: 'A', index: 2 },
    },
    {
      name: 'before the main root detaches',
      dragged: ['A1', 'B'],
      target: row('R', 'before'),
      plan: { kind: 'detach', ids: ['A1', 'B'] },
    },
    {
      name: 'after a floating topic detaches',
      dragged: ['A1'],
      target: row('F', 'after'),
      plan: { kind: 'detach', ids: ['A1'] },
    },
    {
      name: 'into the main root',
      dragged: ['F1'],
      target: row('R', 'into'),
      plan: { kind: 'move', ids: ['F1'], parentId: 'R', index: 3 },
    },
    {
      name: 'the floating zone detaches',
      dragged: ['A'],
      target: { kind: 'floating' },
      plan: { kind: 'detach', ids: ['A'] },
    },
    { name: 'onto a descendant: nothing', dragged: ['A'], target: row('A1', 'after'), plan: null },
    { name: 'onto itself: nothing', dragged: ['B'], target: row('B', 'into'), plan: null },
    { name: 'nothing dragged: nothing', dragged: [], target: { kind: 'floating' }, plan: null },
  ])('$name', ({ dragged, target, plan }) => {
    expect(planDrop(doc, dragged, target)).toEqual(plan);
  });

  it('moves three selected topics to consecutive places in row order, the same parent included', () => {
    const store = createDocStore(docFrom({ R: ['A', 'B', 'C', 'D'], A: ['A1'] }));
    const { indexOf: index } = flattenOutline(store.getState().doc, '');
    const dragged = draggedIds(index, new Set(['D', 'A1', 'B']), 'D', 'R');
    const plan = planDrop(store.getState().doc, dragged, { kind: 'row', id: 'C', zone: 'after' });
    expect(plan).toEqual({ kind: 'move', ids: ['A1', 'B', 'D'], parentId: 'R', index: 3 });
    if (plan?.kind === 'move') store.getState().moveMany(plan.ids, plan.parentId, plan.index);
    expect(store.getState().doc.nodes.R.children).toEqual(['A', 'C', 'A1', 'B', 'D']);
  });
});

describe('indent and outdent', () => {
  const tree = docFrom(
    { R: ['A', 'B', 'C'], A: ['A1', 'A2'], B: ['B1'], F: ['F1', 'F2'] },
    { B: { collapsed: true } },
  );
  it.each([
    ['B', { parentId: 'A', index: 2 }],
    ['C', { parentId: 'B', index: 1, expand: 'B' }],
    ['A2', { parentId: 'A1', index: 0 }],
    ['F2', { parentId: 'F1', index: 0 }],
    ['A', null], // a first child
    ['A1', null],
    ['R', null], // a root
    ['F', null],
    ['ghost', null],
  ])('indent %s', (id, move) => {
    expect(indentMove(tree, id)).toEqual(move);
  });

  it.each([
    ['A1', { parentId: 'R', index: 1 }],
    ['A2', { parentId: 'R', index: 1 }],
    ['B1', { parentId: 'R', index: 2 }],
    ['A', null], // a child of a root
    ['F1', null],
    ['R', null],
    ['F', null],
  ])('outdent %s', (id, move) => {
    expect(outdentMove(tree, id)).toEqual(move);
  });
});

describe('row clicks', () => {
  const plain = { shift: false, ctrl: false };
  it.each([
    {
      name: 'shift below the anchor',
      anchor: 'A',
      id: 'B',
      mods: { shift: true, ctrl: false },
      click: { kind: 'range', ids: ['A', 'A1', 'A2', 'B'] },
    },
    {
      name: 'shift above the anchor keeps row order',
      anchor: 'B',
      id: 'A1',
      mods: { shift: true, ctrl: false },
      click: { kind: 'range', ids: ['A1', 'A2', 'B'] },
    },
    {
      name: 'shift without an anchor is a plain click',
      anchor: null,
      id: 'B',
      mods: { shift: true, ctrl: false },
      click: { kind: 'plain', id: 'B' },
    },
    {
      name: 'shift on the anchor itself',
      anchor: 'B',
      id: 'B',
      mods: { shift: true, ctrl: false },
      click: { kind: 'plain', id: 'B' },
    },
    {
      name: 'shift with a hidden anchor, ctrl held',
      anchor: 'C1',
      id: 'B',
      mods: { shift: true, ctrl: true },
      click: { kind: 'toggle', id: 'B' },
    },
    {
      name: 'ctrl toggles',
      anchor: 'A',
      id: 'F',
      mods: { shift: false, ctrl: true },
      click: { kind: 'toggle', id: 'F' },
    },
    { name: 'plain', anchor: 'A', id: 'F', mods: plain, click: { kind: 'plain', id: 'F' } },
  ])('$name', ({ anchor, id, mods, click }) => {
    expect(rowClick(rows, indexOf, anchor, id, mods)).toEqual(click);
  });
});

import { describe, expect, it, vi } from 'vitest';
import { createDocStore } from '../store';
import { docFrom, editingFixture } from '../testing/fixtures';
import type { MapDocument } from '../types';

const storeOf = (doc: MapDocument = editingFixture()) => createDocStore(doc);

describe('adding topics', () => {
  it.each([
    ['addChild', 'A', 'A', undefined],
    ['addSibling', 'A', 'R', 'right'],
    ['addSibling', 'A1', 'A', undefined],
    ['addParent', 'A1', 'A', undefined],
  ] as const)(
    '%s(%s) makes a blank topic under %s with side %s, selected and in editing',
    (action, id, parent, side) => {
      const store = storeOf();
      const newId = store.getState()[action](id) as string;
      const { doc, selectedIds, editingId } = store.getState();
      expect(doc.nodes[newId]).toMatchObject({ id: newId, parentId: parent, text: '' });
      expect(doc.nodes[newId].side).toBe(side);
      expect(newId).toMatch(/^n_[A-Za-z0-9_-]{10}$/);
      expect(Object.keys(doc.nodes).at(-1)).toBe(newId);
      expect([...selectedIds]).toEqual([newId]);
      expect(editingId).toBe(newId);
    },
  );

  it('addSibling inserts right after the topic', () => {
    const store = storeOf();
    const id = store.getState().addSibling('A');
    expect(store.getState().doc.nodes.R.children).toEqual(['A', id, 'B']);
  });

  // A hidden child in editing would take nothing typed; one undo removes it and collapses again.
  it.each([
    ['a collapsed topic expands', { collapsed: true }, false],
    ['an expanded topic stays so', { collapsed: false }, false],
    ['a topic without the key gets none', {}, undefined],
  ] as const)('addChild: %s, within the one undo step', (_name, extra, after) => {
    const doc = docFrom({ R: ['A'], A: ['A1'] }, { A: extra });
    const store = storeOf(doc);
    const id = store.getState().addChild('A') as string;
    const { doc: added, editingId, history } = store.getState();
    expect(added.nodes.A).toMatchObject({ children: ['A1', id] });
    expect(added.nodes.A.collapsed).toBe(after);
    expect(editingId).toBe(id);
    expect(history.undo).toHaveLength(1);
    store.getState().undo();
    expect(store.getState().doc).toEqual(doc);
  });

  it('adds under a topic from a file without children or meta', () => {
    const doc = docFrom({ R: ['A'] });
    const bare = { ...doc.nodes.A } as Partial<typeof doc.nodes.A>;
    delete bare.children;
    delete bare.meta;
    doc.nodes.A = bare as typeof doc.nodes.A;
    const store = storeOf(doc);
    const id = store.getState().addChild('A') as string;
    expect(store.getState().doc.nodes.A.children).toEqual([id]);
    store.getState().rename('A', 'x');
    expect(store.getState().doc.nodes.A.meta).toBeDefined();
    store.getState().undo();
    store.getState().undo();
    expect(store.getState().doc).toEqual(doc);
  });
});

describe('remove', () => {
  it('removes a selection listing a child before its parent in one step and selects the grandparent', () => {
    const store = storeOf(docFrom({ R: ['A'], A: ['B'], B: ['C'] }));
    store.getState().selectMany(['C', 'B']);
    store.getState().remove();
    const { doc, selectedIds, history } = store.getState();
    expect(Object.keys(doc.nodes)).toEqual(['R', 'A']);
    expect(doc.nodes.A.children).toEqual([]);
    expect([...selectedIds]).toEqual(['A']);
    expect(history.undo).toHaveLength(1);
  });

  it('removing only floating topics leaves an empty selection and ends editing', () => {
    const store = storeOf();
    store.getState().startEdit('F');
    store.getState().remove();
    expect(Object.keys(store.getState().doc.nodes)).toEqual(['R', 'A', 'B', 'A1']);
    expect(store.getState().selectedIds.size).toBe(0);
    expect(store.getState().editingId).toBeNull();
  });

  it('undo puts the subtree back at the end of the order, children deep-equal', () => {
    const store = storeOf();
    const before = store.getState().doc;
    store.getState().remove('A');
    store.getState().undo();
    const { doc } = store.getState();
    expect(doc).toEqual(before);
    expect(Object.keys(doc.nodes)).toEqual(['R', 'B', 'F', 'F1', 'A', 'A1']);
    // Unchanged records keep their identity through the edit and its undo.
    expect(doc.nodes.B).toBe(before.nodes.B);
    expect(doc.nodes.F1).toBe(before.nodes.F1);
    // The selection is not restored.
    expect([...store.getState().selectedIds]).toEqual(['R']);
  });

  it('never takes the main root along from a cyclic file', () => {
    const doc = docFrom({ R: ['A'], A: ['B'], B: ['R', 'A'] });
    const store = storeOf(doc);
    store.getState().remove('A');
    expect(Object.keys(store.getState().doc.nodes)).toEqual(['R']);
  });
});

describe('remove in a damaged file takes only what the removed topic owns', () => {
  // Every child id left in a list names a topic that is still there.
  const dangling = (doc: MapDocument) =>
    Object.values(doc.nodes).flatMap((n) => n.children.filter((c) => !Object.hasOwn(doc.nodes, c)));

  it.each([
    {
      name: 'C, the child of B, lists its grandparent A',
      doc: () => docFrom({ R: ['A'], A: ['B'], B: ['C'], C: ['A'] }, { A: { parentId: 'R' } }),
      remove: 'B',
      kept: ['R', 'A'],
      children: { R: ['A'], A: [] },
    },
    {
      name: 'the same cycle, with Z moved under A',
      doc: () => docFrom({ R: ['A'], A: ['B', 'Z'], B: ['C'], C: ['A'] }, { A: { parentId: 'R' } }),
      remove: 'B',
      kept: ['R', 'A', 'Z'],
      children: { R: ['A'], A: ['Z'] },
    },
    {
      name: 'Z also lists X, which A owns',
      doc: () => docFrom({ R: ['A', 'Z'], A: ['X'], Z: ['X'] }, { X: { parentId: 'A' } }),
      remove: 'Z',
      kept: ['R', 'A', 'X'],
      children: { R: ['A'], A: ['X'] },
    },
    {
      name: 'a topic lists a floating topic that has no parent',
      doc: () => docFrom({ R: ['A'], A: ['F'], F: ['F1'] }, { F: { parentId: null } }),
      remove: 'A',
      kept: ['R', 'F', 'F1'],
      children: { R: [], F: ['F1'] },
    },
  ])('$name: removing $remove keeps $kept', ({ doc, remove, kept, children }) => {
    const before = doc();
    const store = storeOf(before);
    store.getState().remove(remove);
    const after = store.getState().doc;
    expect(Object.keys(after.nodes)).toEqual(kept);
    for (const [id, list] of Object.entries(children)) expect(after.nodes[id].children).toEqual(list);
    expect(dangling(after)).toEqual([]);
    store.getState().undo();
    expect(store.getState().doc).toEqual(before);
    store.getState().redo();
    expect(store.getState().doc).toEqual(after);
  });
});

describe('moves', () => {
  const children = (doc: MapDocument, id: string) => doc.nodes[id].children;
  const four = () => docFrom({ R: ['P'], P: ['A', 'B', 'C', 'D'] }, { P: { side: 'left' } });

  it.each([
    ['moveNode', 0, ['A', 'B', 'C', 'D']],
    ['moveNode', 2, ['B', 'C', 'A', 'D']],
    ['moveNode', 99, ['B', 'C', 'D', 'A']],
    ['moveNode', -5, ['A', 'B', 'C', 'D']],
    ['moveMany', 2, ['B', 'A', 'C', 'D']],
    ['moveMany', 4, ['B', 'C', 'D', 'A']],
    ['moveMany', 0, ['A', 'B', 'C', 'D']],
  ] as const)('%s of the first of four within the parent to index %d gives %j', (action, index, expected) => {
    const store = storeOf(four());
    if (action === 'moveNode') store.getState().moveNode('A', 'P', index);
    else store.getState().moveMany(['A'], 'P', index);
    expect(children(store.getState().doc, 'P')).toEqual(expected);
  });

  it('moveMany puts the topics side by side in the given order, subtrees included', () => {
    const store = storeOf(docFrom({ R: ['X', 'Y'], X: ['A', 'B'], Y: ['C'], A: ['A1'] }));
    store.getState().moveMany(['B', 'A1', 'A'], 'Y', 0);
    const { doc } = store.getState();
    expect(doc.nodes.Y.children).toEqual(['B', 'A1', 'A', 'C']);
    expect(doc.nodes.X.children).toEqual([]);
    expect(doc.nodes.A.children).toEqual([]);
    expect(store.getState().history.undo).toHaveLength(1);
  });

  it.each([
    // [action, new parent, new parent side, topic side before, side after]
    ['moveNode', 'R', undefined, 'left', 'left'],
    ['moveNode', 'Q', 'right', 'left', 'right'],
    ['moveNode', 'Q', undefined, 'left', 'left'],
    ['moveMany', 'Q', 'right', 'left', 'right'],
    ['moveMany', 'R', 'right', 'left', 'right'],
    ['moveMany', 'Q', undefined, undefined, undefined],
  ] as const)('%s under %s (side %s) turns side %s into %s', (action, target, targetSide, side, expected) => {
    const doc = docFrom({ R: ['P', 'Q'], P: ['T'] }, { T: side ? { side } : {} });
    if (targetSide) doc.nodes[target] = { ...doc.nodes[target], side: targetSide };
    const store = storeOf(doc);
    if (action === 'moveNode') store.getState().moveNode('T', target, 0);
    else store.getState().moveMany(['T'], target, 0);
    expect(store.getState().doc.nodes.T.side).toBe(expected);
    expect(store.getState().doc.nodes.T.parentId).toBe(target);
  });

  it('moves into a collapsed topic keep it collapsed', () => {
    const store = storeOf(docFrom({ R: ['A', 'B'] }, { B: { collapsed: true } }));
    store.getState().moveNode('A', 'B', 0);
    expect(store.getState().doc.nodes.B).toMatchObject({ collapsed: true, children: ['A'] });
  });

  it('refuse a move into a subtree even when the file has an ancestor cycle', () => {
    const doc = docFrom({ R: ['A'], A: ['B'] });
    doc.nodes.X = {
      id: 'X',
      parentId: 'Y',
      text: 'X',
      children: ['Y'],
      meta: { createdAt: 0, updatedAt: 0 },
    };
    doc.nodes.Y = {
      id: 'Y',
      parentId: 'X',
      text: 'Y',
      children: ['X'],
      meta: { createdAt: 0, updatedAt: 0 },
    };
    const store = storeOf(doc);
    const before = store.getState();
    store.getState().moveNode('X', 'Y', 0);
    store.getState().moveMany(['X'], 'Y', 0);
    expect(store.getState()).toBe(before);
    // Leaving the cycle is fine: it becomes an ordinary branch.
    store.getState().moveNode('Y', 'B', 0);
    expect(store.getState().doc.nodes.B.children).toEqual(['Y']);
    expect(store.getState().doc.nodes.X.children).toEqual([]);
  });

  it('detach keeps a hand-placed position and the old place in the order', () => {
    const store = storeOf();
    store.getState().detachManyToFloatingRoot(['A1', 'A']);
    const { doc } = store.getState();
    expect(Object.keys(doc.nodes)).toEqual(['R', 'A', 'B', 'A1', 'F', 'F1']);
    expect(doc.nodes.A.manualPosition).toEqual({ x: 10, y: 20 });
    expect(doc.nodes.A.children).toEqual([]);
    expect(doc.nodes.A1.parentId).toBeNull();
  });
});

describe('aiAddChildren', () => {
  it('adds bare topics, expands a collapsed parent, selects them, and undoes in one step', () => {
    const doc = docFrom({ R: ['A'], A: ['A1'] }, { A: { collapsed: true } });
    const store = storeOf(doc);
    store.getState().startEdit('A');
    const ids = store.getState().aiAddChildren('A', ['one', 'two']);
    const after = store.getState();
    expect(ids).toHaveLength(2);
    for (const [i, id] of ids.entries()) {
      expect(id).toMatch(/^n_[0-9a-z]+_[0-9a-z]{0,4}$/);
      expect(Object.keys(after.doc.nodes[id])).toEqual(['id', 'parentId', 'text', 'children', 'meta']);
      expect(after.doc.nodes[id].text).toBe(['one', 'two'][i]);
    }
    expect(after.doc.nodes.A).toMatchObject({ collapsed: false, children: ['A1', ...ids] });
    expect([...after.selectedIds]).toEqual(ids);
    expect(after.editingId).toBeNull();
    store.getState().undo();
    expect(store.getState().doc).toEqual(doc);
  });

  it('draws ids again until they are unique in the document and the batch', () => {
    vi.useFakeTimers();
    vi.setSystemTime(1_000_000);
    const rolls = [0.5, 0.5, 0.5, 0.25];
    const spy = vi.spyOn(Math, 'random').mockImplementation(() => rolls.shift() ?? 0.75);
    try {
      const taken = `n_${(1_000_000).toString(36)}_${(0.5).toString(36).slice(2, 6)}`;
      const doc = docFrom({ R: [taken] });
      const store = storeOf(doc);
      const ids = store.getState().aiAddChildren('R', ['a', 'b']);
      expect(new Set([...ids, taken]).size).toBe(3);
      expect(store.getState().doc.nodes[taken].text).toBe(taken);
    } finally {
      spy.mockRestore();
      vi.useRealTimers();
    }
  });

  it('is refused for a topic of another tab', () => {
    const store = storeOf();
    store.getState().newDoc();
    expect(store.getState().aiAddChildren('A', ['x'])).toEqual([]);
  });
});

describe('documents that break the invariants', () => {
  it('keep working on dangling children, shared children and unknown parents', () => {
    const doc = docFrom({ R: ['A', 'ghost', 'A'], A: ['S'], B: ['S'] });
    doc.nodes.O = {
      id: 'O',
      parentId: 'missing',
      text: 'O',
      children: [],
      meta: { createdAt: 0, updatedAt: 0 },
    };
    const store = storeOf(doc);
    const s = () => store.getState();
    s().addSibling('O');
    expect(s().doc.nodes[s().selectedId() as string].parentId).toBeNull();
    s().moveNode('O', 'A', 0);
    expect(s().doc.nodes.A.children).toEqual(['O', 'S']);
    s().remove('A');
    // S is B's (its parentId says so): A listing it too does not take it along.
    expect(Object.keys(s().doc.nodes)).not.toContain('A');
    expect(s().doc.nodes.B.children).toEqual(['S']);
    s().detachManyToFloatingRoot(['ghost']);
    s().selectAll();
    s().remove();
    expect(Object.keys(s().doc.nodes)).toEqual(['R']);
  });

  it('finish every walk on a topic that is its own child and on a cycle without a root', () => {
    const doc = docFrom({ R: ['A'] });
    doc.nodes.A = { ...doc.nodes.A, children: ['A'] };
    const meta = { createdAt: 0, updatedAt: 0 };
    doc.nodes.X = { id: 'X', parentId: 'Y', text: 'X', children: ['Y'], meta };
    doc.nodes.Y = { id: 'Y', parentId: 'X', text: 'Y', children: ['X'], meta };
    const store = storeOf(doc);
    const s = () => store.getState();
    s().addParent('A');
    s().moveMany(['X', 'A'], 'R', 0);
    expect(s().doc.nodes.R.children[0]).toBe('X');
    s().remove('X');
    expect(Object.hasOwn(s().doc.nodes, 'Y')).toBe(false);
    s().selectAll();
    s().remove();
    expect(Object.keys(s().doc.nodes)).toEqual(['R']);
    while (s().canUndo()) s().undo();
    expect(s().doc).toEqual(doc);
  });
});

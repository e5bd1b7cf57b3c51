import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createDocStore, type DocStore } from '../store';
import { PNG, editingFixture } from '../testing/fixtures';
import type { MapDocument } from '../types';

const NOW = 5000;

interface Row {
  name: string;
  call: (s: DocStore) => unknown;
  kind: string;
  nodeId?: string;
  /** Existing topics whose update time the edit sets; the document's when `doc` is true. */
  touched: string[];
  doc: boolean;
  check: (d: MapDocument) => void;
}

const s = (store: DocStore) => store.getState();

const rows: Row[] = [
  {
    name: 'rename sets the text',
    call: (st) => s(st).rename('A', 'Alpha'),
    kind: 'updateText',
    nodeId: 'A',
    touched: ['A'],
    doc: true,
    check: (d) => expect(d.nodes.A.text).toBe('Alpha'),
  },
  {
    name: 'aiRenameNode to the same text still records',
    call: (st) => s(st).aiRenameNode('A', 'A'),
    kind: 'ai-rename',
    touched: ['A'],
    doc: true,
    check: (d) => expect(d.nodes.A.text).toBe('A'),
  },
  {
    name: 'setIcon sets an icon',
    call: (st) => s(st).setIcon('B', '🔥'),
    kind: 'setIcon',
    touched: [],
    doc: false,
    check: (d) => expect(d.nodes.B.icon).toBe('🔥'),
  },
  {
    name: 'setIcon with an empty text removes the key',
    call: (st) => s(st).setIcon('A', ''),
    kind: 'setIcon',
    touched: [],
    doc: false,
    check: (d) => expect('icon' in d.nodes.A).toBe(false),
  },
  {
    name: 'setNote without a value removes the key',
    call: (st) => s(st).setNote('A'),
    kind: 'setNote',
    touched: [],
    doc: false,
    check: (d) => expect('note' in d.nodes.A).toBe(false),
  },
  {
    name: 'setImage sets the record',
    call: (st) => s(st).setImage('A1', PNG),
    kind: 'setImage',
    touched: ['A1'],
    doc: false,
    check: (d) => expect(d.nodes.A1.image).toEqual(PNG),
  },
  {
    name: 'setImage without a value removes it',
    call: (st) => s(st).setImage('B', null),
    kind: 'setImage',
    touched: ['B'],
    doc: false,
    check: (d) => expect('image' in d.nodes.B).toBe(false),
  },
  {
    name: 'setImageDisplayWidth sets the width',
    call: (st) => s(st).setImageDisplayWidth('B', 321),
    kind: 'resizeImage',
    touched: [],
    doc: false,
    check: (d) => expect(d.nodes.B.image?.displayWidth).toBe(321),
  },
  {
    name: 'setImageDisplayWidth clamps to 80..500',
    call: (st) => s(st).setImageDisplayWidth('B', 9000),
    kind: 'resizeImage',
    touched: [],
    doc: false,
    check: (d) => expect(d.nodes.B.image?.displayWidth).toBe(500),
  },
  {
    name: 'toggleTask without a task adds a done task',
    call: (st) => s(st).toggleTask('A'),
    kind: 'toggleTask',
    touched: [],
    doc: false,
    check: (d) => expect(d.nodes.A.task).toEqual({ done: true }),
  },
  {
    name: 'setTaskPriority null without a task adds an open task',
    call: (st) => s(st).setTaskPriority('A', null),
    kind: 'setTaskPriority',
    touched: [],
    doc: false,
    check: (d) => expect(d.nodes.A.task).toEqual({ done: false }),
  },
  {
    name: 'setTaskPriority sets the priority',
    call: (st) => s(st).setTaskPriority('A', 2),
    kind: 'setTaskPriority',
    touched: [],
    doc: false,
    check: (d) => expect(d.nodes.A.task).toEqual({ done: false, priority: 2 }),
  },
  {
    name: 'setStyle lays keys over the old style',
    call: (st) => s(st).setStyle('B', { fill: '#abcdef' }),
    kind: 'setStyle',
    touched: [],
    doc: false,
    check: (d) => expect(d.nodes.B.style).toEqual({ paletteIndex: 1, fill: '#abcdef' }),
  },
  {
    name: 'setPaletteIndex null on a topic without style leaves an empty style',
    call: (st) => s(st).setPaletteIndex('A', null),
    kind: 'setPaletteIndex',
    touched: [],
    doc: false,
    check: (d) => expect(d.nodes.A.style).toEqual({}),
  },
  {
    name: 'setPaletteIndex with a number drops an explicit colour',
    call: (st) => s(st).setPaletteIndex('A1', 2),
    kind: 'setPaletteIndex',
    touched: [],
    doc: false,
    check: (d) => expect(d.nodes.A1.style).toEqual({ paletteIndex: 2 }),
  },
  {
    name: 'toggleTask flips an existing task and keeps its priority',
    call: (st) => s(st).toggleTask('A1'),
    kind: 'toggleTask',
    touched: [],
    doc: false,
    check: (d) => expect(d.nodes.A1.task).toEqual({ done: true, priority: 1 }),
  },
  {
    name: 'setTaskPriority null removes the priority',
    call: (st) => s(st).setTaskPriority('A1', null),
    kind: 'setTaskPriority',
    touched: [],
    doc: false,
    check: (d) => expect(d.nodes.A1.task).toEqual({ done: false }),
  },
  {
    name: 'setPalette names the preset',
    call: (st) => s(st).setPalette('ocean'),
    kind: 'setPalette',
    touched: [],
    doc: true,
    check: (d) => expect(d.theme).toEqual({ preset: 'light', palette: 'ocean' }),
  },
  {
    name: 'toggleCollapse of a leaf still flips the flag',
    call: (st) => s(st).toggleCollapse('A1'),
    kind: 'collapse',
    touched: [],
    doc: false,
    check: (d) => expect(d.nodes.A1.collapsed).toBe(true),
  },
  {
    name: 'remove deletes the subtree',
    call: (st) => s(st).remove('A'),
    kind: 'remove',
    touched: [],
    doc: true,
    check: (d) => expect(Object.keys(d.nodes)).toEqual(['R', 'B', 'F', 'F1']),
  },
  {
    name: 'moveNode changes the parent only',
    call: (st) => s(st).moveNode('A1', 'B', 0),
    kind: 'move',
    touched: [],
    doc: true,
    check: (d) => expect(d.nodes.B.children).toEqual(['A1']),
  },
  {
    name: 'moveMany renews each moved topic',
    call: (st) => s(st).moveMany(['A1'], 'B', 0),
    kind: 'moveMany',
    touched: ['A1'],
    doc: true,
    check: (d) => expect(d.nodes.A1.parentId).toBe('B'),
  },
  {
    name: 'detachManyToFloatingRoot makes a floating topic without side',
    call: (st) => s(st).detachManyToFloatingRoot(['A']),
    kind: 'detachToFloatingRoot',
    touched: ['A'],
    doc: true,
    check: (d) => {
      expect(d.nodes.A.parentId).toBeNull();
      expect('side' in d.nodes.A).toBe(false);
      expect(d.nodes.A.children).toEqual(['A1']);
      expect(d.nodes.R.children).toEqual(['B']);
    },
  },
  {
    name: 'setManualPosition records a move of 0.5',
    call: (st) => s(st).setManualPosition('A', { x: 10.5, y: 20 }),
    kind: 'manualPosition',
    nodeId: 'A',
    touched: ['A'],
    doc: true,
    check: (d) => expect(d.nodes.A.manualPosition).toEqual({ x: 10.5, y: 20 }),
  },
  {
    name: 'setManualPosition places a floating topic',
    call: (st) => s(st).setManualPosition('F', { x: 1, y: 2 }),
    kind: 'manualPosition',
    nodeId: 'F',
    touched: ['F'],
    doc: true,
    check: (d) => expect(d.nodes.F.manualPosition).toEqual({ x: 1, y: 2 }),
  },
  {
    name: 'setManualPosition null clears it',
    call: (st) => s(st).setManualPosition('A', null),
    kind: 'manualPosition',
    nodeId: 'A',
    touched: ['A'],
    doc: true,
    check: (d) => expect('manualPosition' in d.nodes.A).toBe(false),
  },
  {
    name: 'clearManualPositions clears the given topics',
    call: (st) => s(st).clearManualPositions(['A', 'B']),
    kind: 'manualPosition',
    touched: ['A'],
    doc: true,
    check: (d) => expect('manualPosition' in d.nodes.A).toBe(false),
  },
  {
    name: 'addChild appends under the parent',
    call: (st) => s(st).addChild('B'),
    kind: 'add',
    touched: [],
    doc: true,
    check: (d) => expect(d.nodes.B.children).toHaveLength(1),
  },
  {
    name: 'addRoot adds a floating topic',
    call: (st) => s(st).addRoot(),
    kind: 'add-root',
    touched: [],
    doc: true,
    check: (d) => expect(Object.values(d.nodes).filter((n) => n.parentId === null)).toHaveLength(3),
  },
  {
    name: 'addSibling of a floating topic adds a floating topic',
    call: (st) => s(st).addSibling('F'),
    kind: 'add-root',
    touched: [],
    doc: true,
    check: (d) => expect(Object.values(d.nodes).filter((n) => n.parentId === null)).toHaveLength(3),
  },
  {
    name: 'addParent takes the place and side of the topic',
    call: (st) => s(st).addParent('A'),
    kind: 'add-parent',
    touched: [],
    doc: true,
    check: (d) => {
      const id = d.nodes.R.children[0];
      expect(d.nodes[id]).toMatchObject({ parentId: 'R', children: ['A'], side: 'right', text: '' });
      expect(d.nodes.A.parentId).toBe(id);
    },
  },
];

describe('editing actions', () => {
  beforeEach(() => {
    vi.useFakeTimers();
    vi.setSystemTime(NOW);
  });
  afterEach(() => vi.useRealTimers());

  it.each(rows)('$name', ({ call, kind, nodeId, touched, doc, check }) => {
    const store = createDocStore(editingFixture());
    const before = store.getState().doc;
    call(store);
    const after = store.getState();
    check(after.doc);

    const [entry] = after.history.undo;
    expect(after.history.undo).toHaveLength(1);
    expect(entry.kind).toBe(kind);
    expect(entry.nodeId).toBe(nodeId);
    expect(entry.timestamp).toBe(NOW);
    expect(after.tabs[0].dirty).toBe(true);

    expect(after.doc.meta.updatedAt).toBe(doc ? NOW : 0);
    for (const [id, node] of Object.entries(after.doc.nodes)) {
      if (!Object.hasOwn(before.nodes, id)) continue;
      expect(node.meta.updatedAt, id).toBe(touched.includes(id) ? NOW : 0);
      // A record that is not the same object must really have changed: no needless copies.
      if (node === before.nodes[id]) continue;
      expect(JSON.stringify(node)).not.toBe(JSON.stringify(before.nodes[id]));
    }

    // One undo gives back the document as it was, redo the edited one.
    store.getState().undo();
    expect(store.getState().doc).toEqual(before);
    store.getState().redo();
    expect(store.getState().doc).toEqual(after.doc);
  });
});

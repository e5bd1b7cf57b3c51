import fc from 'fast-check';
import { produceWithPatches } from 'immer';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  HISTORY_LIMIT,
  TEXT_MERGE_WINDOW_MS,
  mergeEntries,
  recordChange,
  type HistoryEntry,
} from './history';
import { createDocStore } from './store';
import { parseDocument } from './documentJson';
import { docFrom, editingFixture } from './testing/fixtures';

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(10_000);
});
afterEach(() => vi.useRealTimers());

const at = (ms: number) => vi.setSystemTime(10_000 + ms);

describe('merging text edits', () => {
  it.each([
    ['same topic 799 ms apart', 'A', 799, 1],
    ['same topic 800 ms apart', 'A', TEXT_MERGE_WINDOW_MS, 2],
    ['two topics within the window', 'B', 100, 2],
  ])('%s gives %d entries', (_name, second, delay, entries) => {
    const store = createDocStore(editingFixture());
    store.getState().rename('A', 'a1');
    at(delay);
    store.getState().rename(second, 'a2');
    expect(store.getState().history.undo).toHaveLength(entries);
  });

  it('a run of renames every 500 ms for ten seconds is one entry, undone at once', () => {
    const store = createDocStore(editingFixture());
    const before = store.getState().doc;
    for (let i = 0; i <= 20; i += 1) {
      at(i * 500);
      store.getState().rename('A', `text ${i}`);
    }
    expect(store.getState().history.undo).toHaveLength(1);
    expect(store.getState().history.undo[0].timestamp).toBe(20_000);
    store.getState().undo();
    expect(store.getState().doc).toEqual(before);
    store.getState().redo();
    expect(store.getState().doc.nodes.A.text).toBe('text 20');
  });

  it('an assistant rename never merges, neither with the rename before nor after', () => {
    const store = createDocStore(editingFixture());
    store.getState().rename('A', 'one');
    at(10);
    store.getState().aiRenameNode('A', 'two');
    at(20);
    store.getState().rename('A', 'three');
    expect(store.getState().history.undo.map((e) => e.kind)).toEqual([
      'updateText',
      'ai-rename',
      'updateText',
    ]);
  });

  it('keeps the older patches when the newer ones do not cover them, so redo still applies', () => {
    // A topic from a file without meta: the first rename adds it, the second only replaces inside it.
    const doc = docFrom({ R: ['A'] });
    delete (doc.nodes.A as Partial<typeof doc.nodes.A>).meta;
    const store = createDocStore(doc);
    store.getState().rename('A', 'x');
    at(100);
    store.getState().rename('A', 'xy');
    const merged = store.getState().history.undo;
    expect(merged).toHaveLength(1);
    expect(merged[0].patches.some((p) => p.op === 'add')).toBe(true);
    const edited = store.getState().doc;
    store.getState().undo();
    expect(store.getState().doc).toEqual(doc);
    store.getState().redo();
    expect(store.getState().doc).toEqual(edited);
  });

  it('uses the newer patches alone when they replace every place the older ones touched', () => {
    const base = editingFixture();
    const first = recordChange(base, 'updateText', (d) => void (d.nodes.A.text = 'x'), 'A', 1)
      .entry as HistoryEntry;
    const second = recordChange(base, 'updateText', (d) => void (d.nodes.A.text = 'y'), 'A', 2)
      .entry as HistoryEntry;
    const merged = mergeEntries(first, second);
    expect(merged).toEqual({ ...second, inverse: first.inverse });
    expect(merged).not.toBe(second);
  });
});

describe('the undo list', () => {
  it(`keeps the newest ${HISTORY_LIMIT} entries`, () => {
    const store = createDocStore(editingFixture());
    for (let i = 0; i <= HISTORY_LIMIT; i += 1) store.getState().toggleCollapse('A');
    const { undo } = store.getState().history;
    expect(undo).toHaveLength(HISTORY_LIMIT);
    for (let i = 0; i < HISTORY_LIMIT; i += 1) store.getState().undo();
    // The first toggle is beyond reach: 200 undos leave it applied.
    expect(store.getState().doc.nodes.A.collapsed).toBe(true);
    expect(store.getState().canUndo()).toBe(false);
  });

  it('a new edit empties the redo list; an edit that changes nothing keeps it', () => {
    const store = createDocStore(editingFixture());
    store.getState().rename('A', 'x');
    store.getState().undo();
    expect(store.getState().canRedo()).toBe(true);
    store.getState().rename('A', 'A');
    expect(store.getState().history.redo).toHaveLength(1);
    store.getState().setIcon('B', '🔥');
    expect(store.getState().history.redo).toHaveLength(0);
  });

  it('undo and redo end editing and leave the selection alone', () => {
    const store = createDocStore(editingFixture());
    const id = store.getState().addChild('A') as string;
    expect(store.getState().editingId).toBe(id);
    store.getState().undo();
    expect(store.getState().editingId).toBeNull();
    expect([...store.getState().selectedIds]).toEqual([id]);
    store.getState().startEdit('A');
    store.getState().redo();
    expect(store.getState().editingId).toBeNull();
    expect(store.getState().doc.nodes[id]).toBeDefined();
  });
});

describe('patch shapes of the pinned immer', () => {
  it('records list edits and record edits as the history expects', () => {
    const base = { list: ['a', 'b', 'c'], rec: { k: 1 } as Record<string, number> };
    const [, grow, growInverse] = produceWithPatches(base, (d) => {
      d.list.splice(1, 0, 'x');
    });
    expect(grow).toEqual([
      { op: 'replace', path: ['list', 1], value: 'x' },
      { op: 'replace', path: ['list', 2], value: 'b' },
      { op: 'add', path: ['list', 3], value: 'c' },
    ]);
    expect(growInverse).toEqual([
      { op: 'replace', path: ['list', 1], value: 'b' },
      { op: 'replace', path: ['list', 2], value: 'c' },
      { op: 'remove', path: ['list', 3] },
    ]);
    const [, rec, recInverse] = produceWithPatches(base, (d) => {
      d.rec.n = 2;
      delete d.rec.k;
      delete d.rec.none;
    });
    expect(rec).toEqual([
      { op: 'add', path: ['rec', 'n'], value: 2 },
      { op: 'remove', path: ['rec', 'k'] },
    ]);
    expect(recInverse).toEqual([
      { op: 'remove', path: ['rec', 'n'] },
      { op: 'add', path: ['rec', 'k'], value: 1 },
    ]);
  });
});

describe('random edit sequences', () => {
  type Step = [number, number, number];
  const ACTIONS = [
    'addChild',
    'addSibling',
    'addParent',
    'rename',
    'remove',
    'moveNode',
    'moveMany',
    'detach',
    'collapse',
    'task',
    'position',
    'palette',
    'ai',
    'icon',
  ] as const;

  it('undo of everything gives the first document, redo of everything the last one', () => {
    fc.assert(
      fc.property(
        fc.array(fc.tuple(fc.nat(ACTIONS.length - 1), fc.nat(50), fc.nat(50)), { maxLength: 40 }),
        (steps: Step[]) => {
          const store = createDocStore(editingFixture());
          const s = () => store.getState();
          const first = s().doc;
          let clock = 0;
          for (const [action, a, b] of steps) {
            clock += 1000;
            at(clock);
            const ids = Object.keys(s().doc.nodes);
            const x = ids[a % ids.length];
            const y = ids[b % ids.length];
            switch (ACTIONS[action]) {
              case 'addChild':
                s().addChild(x);
                break;
              case 'addSibling':
                s().addSibling(x);
                break;
              case 'addParent':
                s().addParent(x);
                break;
              case 'rename':
                s().rename(x, `t${b}`);
                break;
              case 'remove':
                s().remove(x);
                break;
              case 'moveNode':
                s().moveNode(x, y, b % 3);
                break;
              case 'moveMany':
                s().moveMany([x, y], ids[(a + b) % ids.length], a % 3);
                break;
              case 'detach':
                s().detachManyToFloatingRoot([x]);
                break;
              case 'collapse':
                s().toggleCollapse(x);
                break;
              case 'task':
                s().setTaskPriority(x, b % 2 === 0 ? null : 2);
                break;
              case 'position':
                s().setManualPosition(x, b % 4 === 0 ? null : { x: a, y: b });
                break;
              case 'palette':
                s().setPaletteIndex(x, b % 5);
                break;
              case 'ai':
                s().aiAddChildren(x, ['p', 'q']);
                break;
              case 'icon':
                s().setIcon(x, b % 2 === 0 ? '' : '🔥');
                break;
            }
          }
          const last = s().doc;
          const entries = s().history.undo.length;
          for (let i = 0; i < entries; i += 1) s().undo();
          expect(s().doc).toEqual(first);
          for (let i = 0; i < entries; i += 1) s().redo();
          expect(s().doc).toEqual(last);
        },
      ),
      { numRuns: 150 },
    );
  });
});

describe('topic ids that are reserved words in a file', () => {
  // R [id [c]], written as a file is: JSON reads "__proto__" as an own key like any other.
  const fileWith = (id: string) => {
    const topic = (own: string, parentId: string | null, children: string[]) =>
      JSON.stringify({ id: own, parentId, text: own, children, meta: { createdAt: 0, updatedAt: 0 } });
    const nodes = [
      `"R":${topic('R', null, [id])}`,
      `${JSON.stringify(id)}:${topic(id, 'R', ['c'])}`,
      `"c":${topic('c', id, [])}`,
    ];
    return parseDocument(`{"version":1,"id":"d","title":"t","rootId":"R","nodes":{${nodes.join(',')}}}`);
  };
  type Store = ReturnType<typeof createDocStore>;
  const edits: [string, (store: Store, id: string) => void][] = [
    ['renaming it', (store, id) => store.getState().rename(id, 'renamed')],
    ['removing its child', (store) => store.getState().remove('c')],
    ['removing it', (store, id) => store.getState().remove(id)],
    ['adding a child to it', (store, id) => void store.getState().addChild(id)],
    ['moving its child out', (store) => store.getState().moveNode('c', 'R', 0)],
    [
      'moving a topic in',
      (store, id) => {
        store.getState().moveNode('c', 'R', 0);
        store.getState().moveNode('c', id, 0);
      },
    ],
    ['collapsing it', (store, id) => store.getState().toggleCollapse(id)],
    [
      'the assistant adding children to it',
      (store, id) => void store.getState().aiAddChildren(id, ['x', 'y']),
    ],
  ];

  it.each(['constructor', '__proto__'].flatMap((id) => edits.map(([name, edit]) => ({ id, name, edit }))))(
    '$id: $name is undone and redone',
    ({ id, edit }) => {
      const warn = vi.spyOn(console, 'warn');
      try {
        const store = createDocStore(fileWith(id));
        const s = () => store.getState();
        const before = s().doc;
        edit(store, id);
        const after = s().doc;
        expect(after).not.toBe(before);
        while (s().canUndo()) s().undo();
        expect(s().doc).toEqual(before);
        expect(Object.hasOwn(s().doc.nodes, id)).toBe(true);
        expect(s().doc.nodes[id].children).toEqual(['c']);
        while (s().canRedo()) s().redo();
        expect(s().doc).toEqual(after);
        expect(warn).not.toHaveBeenCalled();
      } finally {
        warn.mockRestore();
      }
    },
  );

  it.each(['constructor', '__proto__'])('two renames of %s in a row merge and are undone at once', (id) => {
    const store = createDocStore(fileWith(id));
    const s = () => store.getState();
    const before = s().doc;
    s().rename(id, 'a');
    at(100);
    s().rename(id, 'ab');
    expect(s().history.undo).toHaveLength(1);
    s().undo();
    expect(s().doc).toEqual(before);
    s().redo();
    expect(s().doc.nodes[id].text).toBe('ab');
  });
});

import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { getLocale, setLocale } from '../i18n';
import { createDocument } from './document';
import { HISTORY_LIMIT } from './history';
import { createDocStore, type DocStore } from './store';
import { docFrom, editingFixture } from './testing/fixtures';
import type { MapDocument } from './types';

const initialLocale = getLocale();
beforeEach(() => setLocale('en'));
afterEach(() => {
  setLocale(initialLocale);
  vi.useRealTimers();
});

function named(id: string, title = id): MapDocument {
  return { ...docFrom({ [`${id}-root`]: [`${id}-child`] }), id, title };
}

/** A store with the tabs A, B and C, in that order, with the given one active. */
function threeTabs(active: 'A' | 'B' | 'C'): DocStore {
  const store = createDocStore(named('A'));
  store.getState().openTab(named('B'));
  store.getState().openTab(named('C'));
  store.getState().switchTab(active);
  return store;
}

const ids = (store: DocStore) => store.getState().tabs.map((tab) => tab.id);

describe('tabs', () => {
  it.each([
    ['the active middle tab', 'B', 'B', ['A', 'C'], 'C'],
    ['the active rightmost tab', 'C', 'C', ['A', 'B'], 'B'],
    ['the active leftmost tab', 'A', 'A', ['B', 'C'], 'B'],
    ['an inactive tab', 'A', 'C', ['A', 'B'], 'A'],
  ] as const)(
    'closing %s (active %s, closed %s) leaves %j with %s active',
    (_n, active, closed, left, now) => {
      const store = threeTabs(active);
      const activeDoc = store.getState().doc;
      store.getState().closeTab(closed);
      const state = store.getState();
      expect(ids(store)).toEqual(left);
      expect(state.activeDocId).toBe(now);
      expect(state.doc.id).toBe(now);
      expect([...state.tabCache.keys()].sort()).toEqual(left.filter((id) => id !== now));
      if (closed !== active) expect(state.doc).toBe(activeDoc);
    },
  );

  it.each(['A', 'nope'])(
    'closing the only tab with id %s leaves a fresh document, its root in editing',
    (id) => {
      const store = createDocStore(named('A'));
      store.getState().rename('A-root', 'x');
      store.getState().closeTab(id);
      const { tabs, doc, selectedIds, editingId, history, tabCache } = store.getState();
      expect(tabs).toEqual([{ id: doc.id, title: 'New Document', dirty: false }]);
      expect(doc.title).toBe('New Document');
      expect(doc.id).not.toBe('A');
      expect([...selectedIds]).toEqual([doc.rootId]);
      expect(editingId).toBe(doc.rootId);
      expect(history).toEqual({ undo: [], redo: [] });
      expect(tabCache.size).toBe(0);
    },
  );

  it('a successor missing from the cache gets a fresh document instead of a removed tab', () => {
    const store = threeTabs('B');
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    store.setState({ tabCache: new Map([...store.getState().tabCache].filter(([id]) => id !== 'C')) });
    store.getState().closeTab('B');
    const { tabs, activeDocId, doc } = store.getState();
    expect(warn).toHaveBeenCalledWith('[closeTab] fallback tab missing from cache:C');
    warn.mockRestore();
    expect(tabs.map((tab) => tab.id)).toEqual(['A', doc.id]);
    expect(activeDocId).toBe(doc.id);
  });

  it('switching away and back restores document, selection order, editing and history', () => {
    const store = threeTabs('A');
    store.getState().selectMany(['A-child', 'A-root']);
    store.getState().rename('A-child', 'edited');
    store.getState().startEdit('A-child');
    const left = store.getState();
    store.getState().switchTab('B');
    expect(store.getState().doc.id).toBe('B');
    expect(store.getState().tabCache.has('B')).toBe(false);
    store.getState().switchTab('A');
    const back = store.getState();
    expect(back.doc).toBe(left.doc);
    expect(back.history).toBe(left.history);
    expect(back.editingId).toBe('A-child');
    expect([...back.selectedIds]).toEqual(['A-child']);
    // Switching never marks a tab.
    expect(back.tabs.find((tab) => tab.id === 'B')?.dirty).toBe(false);
  });

  it('opening an open document replaces that tab in place, clean, switching only when inactive', () => {
    const store = threeTabs('C');
    store.getState().switchTab('A');
    store.getState().rename('A-root', 'edit');
    store.getState().switchTab('C');
    const again = { ...named('A'), title: 'Again' };
    store.getState().openTab(again);
    let state = store.getState();
    expect(ids(store)).toEqual(['A', 'B', 'C']);
    expect(state.activeDocId).toBe('A');
    expect(state.doc).toBe(again);
    expect(state.tabs[0]).toEqual({ id: 'A', title: 'Again', dirty: false });
    expect(state.history.undo).toHaveLength(0);
    expect(state.tabCache.has('A')).toBe(false);
    expect(state.tabCache.has('C')).toBe(true);

    state.rename('A-root', 'dirty again');
    const same = named('A');
    store.getState().openTab(same);
    state = store.getState();
    expect(state.doc).toBe(same);
    expect(state.tabs[0].dirty).toBe(false);
    expect(state.selectedIds.size).toBe(0);
  });

  it('renaming the active tab trims, falls back to Untitled, records an undoable step and follows undo', () => {
    vi.useFakeTimers();
    vi.setSystemTime(1000);
    const store = createDocStore(named('A', 'Plan'));
    store.getState().renameTab('A', '   ');
    let state = store.getState();
    expect(state.doc.title).toBe('Untitled');
    expect(state.tabs[0]).toEqual({ id: 'A', title: 'Untitled', dirty: true });
    expect(state.history.undo[0].kind).toBe('rename-doc');
    expect(state.doc.meta.updatedAt).toBe(1000);
    store.getState().undo();
    state = store.getState();
    expect(state.doc.title).toBe('Plan');
    expect(state.tabs[0]).toEqual({ id: 'A', title: 'Plan', dirty: true });

    store.getState().markSaved('A');
    vi.setSystemTime(2000);
    store.getState().renameTab('A', ' Plan ');
    expect(store.getState().tabs[0].dirty).toBe(true);
  });

  it('renaming an inactive tab renames its cached copy without entry or dirt', () => {
    const store = threeTabs('A');
    store.getState().renameTab('B', ' Beta ');
    const { tabs, tabCache, history } = store.getState();
    expect(tabs[1]).toEqual({ id: 'B', title: 'Beta', dirty: false });
    expect(tabCache.get('B')?.doc.title).toBe('Beta');
    expect(tabCache.get('B')?.history.undo).toHaveLength(0);
    expect(history.undo).toHaveLength(0);
  });

  it('loadDoc, loadSample and newDoc', () => {
    const store = threeTabs('B');
    store.getState().rename('B-root', 'x');
    const loaded = named('L');
    store.getState().loadDoc(loaded);
    expect(ids(store)).toEqual(['A', 'L', 'C']);
    expect(store.getState().tabs[1].dirty).toBe(false);
    expect(store.getState().history.undo).toHaveLength(0);
    const cache = store.getState().tabCache;

    store.getState().loadSample();
    const sample = store.getState().doc;
    expect(Object.keys(sample.nodes)).toHaveLength(43);
    expect(store.getState().tabs[1]).toEqual({ id: sample.id, title: 'My Mind Map', dirty: false });
    expect(store.getState().activeDocId).toBe(sample.id);
    expect(store.getState().tabCache).toBe(cache);
    store.getState().rename(sample.rootId, 'edited');
    store.getState().markSaved(sample.id);
    expect(store.getState().tabs[1].dirty).toBe(false);

    store.getState().newDoc();
    const { doc, tabs, selectedIds, editingId } = store.getState();
    expect(tabs.at(-1)).toEqual({ id: doc.id, title: 'New Document', dirty: false });
    expect([...selectedIds]).toEqual([doc.rootId]);
    expect(editingId).toBe(doc.rootId);
  });

  it('loadStress puts the document into the active tab later, and drops it if the tab changed', async () => {
    const store = threeTabs('A');
    await store.getState().loadStress(200);
    expect(Object.keys(store.getState().doc.nodes)).toHaveLength(201);
    expect(store.getState().tabs[0].title).toBe('Stress Test');

    const pending = store.getState().loadStress(500);
    store.getState().switchTab('B');
    await pending;
    expect(store.getState().doc.id).toBe('B');
    expect(Object.keys(store.getState().doc.nodes)).toHaveLength(2);
  });

  it('two files without an id open in two tabs, each with an id of its own', () => {
    const idless = (title: string) => {
      const doc = named('same', title);
      delete (doc as Partial<MapDocument>).id;
      return doc;
    };
    const store = createDocStore(named('A'));
    const s = () => store.getState();
    s().openTab(idless('First'));
    const first = s().doc;
    s().rename('same-root', 'edited');
    s().openTab(idless('Second'));
    const second = s().doc;
    expect(s().tabs.map((tab) => [tab.title, tab.dirty])).toEqual([
      ['A', false],
      ['First', true],
      ['Second', false],
    ]);
    expect(first.id).toMatch(/^doc_[A-Za-z0-9_-]{16}$/);
    expect(second.id).toMatch(/^doc_[A-Za-z0-9_-]{16}$/);
    expect(second.id).not.toBe(first.id);
    expect(s().tabs.map((tab) => tab.id)).toEqual(['A', first.id, second.id]);
    expect(s().activeDocId).toBe(second.id);
    s().switchTab(first.id);
    expect(s().doc.nodes['same-root'].text).toBe('edited');
    s().loadDoc(idless('Loaded'));
    expect(s().doc.id).toMatch(/^doc_/);
    expect(s().tabs.map((tab) => tab.id)).toEqual(['A', s().doc.id, second.id]);
  });

  it('a title that a file lacks leaves the tab title alone', () => {
    const doc = named('A');
    delete (doc as Partial<MapDocument>).title;
    const store = createDocStore(doc);
    store.getState().rename('A-root', 'x');
    expect(store.getState().tabs[0]).toEqual({ id: 'A', title: undefined, dirty: true });
  });
});

describe('dirty rule', () => {
  it('marks on a new entry, at the cap, on a merge after saving, on undo and on redo', () => {
    vi.useFakeTimers();
    vi.setSystemTime(0);
    const store = createDocStore(editingFixture());
    const s = () => store.getState();
    const id = s().activeDocId;
    const dirty = () => s().tabs[0].dirty;

    for (let i = 0; i < HISTORY_LIMIT; i += 1) s().toggleCollapse('A');
    s().markSaved(id);
    s().toggleCollapse('A');
    expect(s().history.undo).toHaveLength(HISTORY_LIMIT);
    expect(dirty()).toBe(true);

    s().rename('A', 'one');
    s().markSaved(id);
    vi.setSystemTime(100);
    s().rename('A', 'two');
    expect(s().history.undo.at(-1)?.timestamp).toBe(100);
    expect(dirty()).toBe(true);

    s().markSaved(id);
    s().undo();
    expect(dirty()).toBe(true);
    s().markSaved(id);
    s().redo();
    expect(dirty()).toBe(true);
  });

  // Saved after the delete, the file lacks the topic that an undo brings back: that state is unsaved.
  it.each([
    ['an undo after a save', ['remove', 'save', 'undo'], true],
    ['an undo of an unsaved edit', ['remove', 'undo'], true],
    ['an undo back past the save', ['remove', 'save', 'rename', 'undo', 'undo'], true],
    ['an undo with nothing to undo', ['save', 'undo'], false],
    ['a save after the undo', ['remove', 'save', 'undo', 'save'], false],
  ] as const)('leaves the tab dirty after %s: %j', (_name, steps, dirty) => {
    const store = createDocStore(editingFixture());
    const s = () => store.getState();
    const run = {
      remove: () => s().remove('A'),
      rename: () => s().rename('B', 'b'),
      save: () => s().markSaved(s().activeDocId),
      undo: () => s().undo(),
    };
    for (const step of steps) run[step]();
    expect(s().tabs[0].dirty).toBe(dirty);
  });

  it('redo of a document rename on a clean tab marks it and retitles it', () => {
    const store = createDocStore(named('A', 'Old'));
    store.getState().renameTab('A', 'New');
    store.getState().undo();
    store.getState().markSaved('A');
    expect(store.getState().tabs[0]).toEqual({ id: 'A', title: 'Old', dirty: false });
    store.getState().redo();
    expect(store.getState().tabs[0]).toEqual({ id: 'A', title: 'New', dirty: true });
  });

  it('stays quiet for changes that record nothing', () => {
    const store = createDocStore(editingFixture());
    let calls = 0;
    store.subscribe(() => (calls += 1));
    store.getState().select('A');
    store.getState().selectAll();
    expect(calls).toBe(2);
    expect(store.getState().tabs[0].dirty).toBe(false);
  });
});

describe('selection', () => {
  it.each([
    [
      'additive select of the only selected topic empties the selection',
      [
        ['R', false],
        ['R', true],
      ],
      [],
    ],
    [
      'additive select appends and becomes primary',
      [
        ['A', false],
        ['B', true],
      ],
      ['A', 'B'],
    ],
    [
      'additive select takes a selected id out',
      [
        ['A', false],
        ['B', true],
        ['A', true],
      ],
      ['B'],
    ],
    [
      'plain select replaces',
      [
        ['A', false],
        ['B', true],
        ['F', false],
      ],
      ['F'],
    ],
    [
      'null clears',
      [
        ['A', false],
        [null, false],
      ],
      [],
    ],
  ] as const)('%s', (_name, calls, expected) => {
    const store = createDocStore(editingFixture());
    store.getState().startEdit('A');
    for (const [id, additive] of calls) store.getState().select(id, additive);
    expect([...store.getState().selectedIds]).toEqual(expected);
    expect(store.getState().selectedId()).toBe(expected.at(-1) ?? null);
    expect(store.getState().editingId).toBeNull();
  });

  it('selectMany keeps the first place of a repeated id; selectAll follows the nodes order', () => {
    const store = createDocStore(editingFixture());
    store.getState().selectMany(['B', 'A', 'B']);
    expect([...store.getState().selectedIds]).toEqual(['B', 'A']);
    expect(store.getState().isSelected('A')).toBe(true);
    store.getState().selectAll();
    expect([...store.getState().selectedIds]).toEqual(['R', 'A', 'B', 'A1', 'F', 'F1']);
    expect(store.getState().selectedId()).toBe('F1');
  });

  it('startEdit selects alone; endEdit keeps the selection', () => {
    const store = createDocStore(editingFixture());
    store.getState().selectMany(['A', 'B']);
    store.getState().startEdit('F');
    expect([...store.getState().selectedIds]).toEqual(['F']);
    store.getState().endEdit();
    expect(store.getState().editingId).toBeNull();
    expect([...store.getState().selectedIds]).toEqual(['F']);
  });
});

describe('language of new documents', () => {
  it('titles documents in the language current when they are made', () => {
    setLocale('zh');
    const store = createDocStore(createDocument());
    setLocale('en');
    store.getState().newDoc();
    const titles = store.getState().tabs.map((tab) => tab.title);
    expect(titles).toEqual(['新文档', 'New Document']);
  });
});

describe('the store', () => {
  it('offers the 43 named actions', () => {
    const names = [
      ...['undo', 'redo', 'canUndo', 'canRedo'],
      ...['openTab', 'switchTab', 'closeTab', 'renameTab', 'markSaved', 'loadDoc', 'newDoc', 'loadSample'],
      ...[
        'loadStress',
        'selectedId',
        'isSelected',
        'select',
        'selectMany',
        'selectAll',
        'startEdit',
        'endEdit',
      ],
      ...['addChild', 'addSibling', 'addRoot', 'addParent', 'rename', 'setIcon', 'setNote', 'setImage'],
      ...['setImageDisplayWidth', 'toggleTask', 'setTaskPriority', 'setStyle', 'setPaletteIndex'],
      ...['toggleCollapse', 'aiRenameNode', 'setPalette', 'remove', 'moveNode', 'moveMany'],
      ...['detachManyToFloatingRoot', 'setManualPosition', 'clearManualPositions', 'aiAddChildren'],
    ];
    expect(new Set(names).size).toBe(43);
    const state = createDocStore(editingFixture()).getState();
    const actions = Object.keys(state).filter(
      (key) => typeof state[key as keyof typeof state] === 'function',
    );
    expect(actions.sort()).toEqual(names.sort());
  });

  it('starts with the sample in one clean tab, its root selected', () => {
    const store = createDocStore();
    const { doc, tabs, activeDocId, selectedIds, editingId, history, tabCache } = store.getState();
    expect(Object.keys(doc.nodes)).toHaveLength(43);
    expect(tabs).toEqual([{ id: doc.id, title: doc.title, dirty: false }]);
    expect(activeDocId).toBe(doc.id);
    expect([...selectedIds]).toEqual([doc.rootId]);
    expect(editingId).toBeNull();
    expect(history).toEqual({ undo: [], redo: [] });
    expect(tabCache.size).toBe(0);
  });
});

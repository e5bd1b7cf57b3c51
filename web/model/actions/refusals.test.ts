import { describe, expect, it } from 'vitest';
import { createDocStore, type DocStore } from '../store';
import { editingFixture } from '../testing/fixtures';

type Row = [string, (s: DocStore) => unknown, unknown, string[]?];

const act = (s: DocStore) => s.getState();

// Each refused or no-op call must leave the very same state object: same document, same
// history, the tab clean, no listener called.
const rows: Row[] = [
  ['undo with nothing to undo', (s) => act(s).undo(), undefined],
  ['redo with nothing to redo', (s) => act(s).redo(), undefined],
  ['addChild of an unknown parent', (s) => act(s).addChild('nope'), null],
  ['addSibling of an unknown topic', (s) => act(s).addSibling('nope'), 'nope'],
  ['addParent of an unknown topic', (s) => act(s).addParent('nope'), 'nope'],
  ['addParent of the main root', (s) => act(s).addParent('R'), 'R'],
  ['addParent of a floating topic', (s) => act(s).addParent('F'), 'F'],
  ['rename of an unknown topic', (s) => act(s).rename('nope', 'x'), undefined],
  ['rename to the current text', (s) => act(s).rename('A', 'A'), undefined],
  ['rename of an inherited key', (s) => act(s).rename('constructor', 'x'), undefined],
  ['setIcon of an unknown topic', (s) => act(s).setIcon('nope', '⭐'), undefined],
  ['setIcon to the same icon', (s) => act(s).setIcon('A', '⭐'), undefined],
  ['setIcon clearing an absent icon', (s) => act(s).setIcon('B', ''), undefined],
  ['setIcon with nothing on an absent icon', (s) => act(s).setIcon('B'), undefined],
  ['setNote of an unknown topic', (s) => act(s).setNote('nope', 'x'), undefined],
  ['setNote to the same note', (s) => act(s).setNote('A', 'n'), undefined],
  ['setNote clearing an absent note', (s) => act(s).setNote('B', null), undefined],
  ['setImage of an unknown topic', (s) => act(s).setImage('nope', null), undefined],
  ['setImage removing an absent image', (s) => act(s).setImage('A'), undefined],
  ['setImage with the same image', (s) => act(s).setImage('B', act(s).doc.nodes.B.image), undefined],
  ['setImageDisplayWidth of an unknown topic', (s) => act(s).setImageDisplayWidth('nope', 300), undefined],
  ['setImageDisplayWidth without an image', (s) => act(s).setImageDisplayWidth('A1', 300), undefined],
  ['setImageDisplayWidth to the same width', (s) => act(s).setImageDisplayWidth('B', 200), undefined],
  ['setImageDisplayWidth of NaN', (s) => act(s).setImageDisplayWidth('B', NaN), undefined],
  ['setImageDisplayWidth of Infinity', (s) => act(s).setImageDisplayWidth('B', Infinity), undefined],
  ['toggleTask of an unknown topic', (s) => act(s).toggleTask('nope'), undefined],
  ['setTaskPriority of an unknown topic', (s) => act(s).setTaskPriority('nope', 1), undefined],
  ['setStyle of an unknown topic', (s) => act(s).setStyle('nope', { fill: '#fff' }), undefined],
  ['setStyle with equal values', (s) => act(s).setStyle('B', { paletteIndex: 1 }), undefined],
  ['setPaletteIndex of an unknown topic', (s) => act(s).setPaletteIndex('nope', 1), undefined],
  ['setPaletteIndex to the same index', (s) => act(s).setPaletteIndex('B', 1), undefined],
  ['setPaletteIndex null without an index', (s) => act(s).setPaletteIndex('A1', null), undefined],
  ['setTaskPriority to the same priority', (s) => act(s).setTaskPriority('A1', 1), undefined],
  ['setPaletteIndex outside 0..4', (s) => act(s).setPaletteIndex('B', 5), undefined],
  ['setPaletteIndex of a fraction', (s) => act(s).setPaletteIndex('B', 1.5), undefined],
  ['toggleCollapse of an unknown topic', (s) => act(s).toggleCollapse('nope'), undefined],
  ['aiRenameNode of an unknown topic', (s) => act(s).aiRenameNode('nope', 'x'), undefined],
  ['remove with an empty selection', (s) => act(s).remove(), undefined, []],
  ['remove of the main root', (s) => act(s).remove('R'), undefined],
  ['remove of the selected main root', (s) => act(s).remove(), undefined, ['R']],
  ['remove of an unknown topic', (s) => act(s).remove('nope'), undefined],
  ['remove of a selection of the root and unknown ids', (s) => act(s).remove(), undefined, ['R', 'nope']],
  ['moveNode of an unknown topic', (s) => act(s).moveNode('nope', 'R', 0), undefined],
  ['moveNode of the main root', (s) => act(s).moveNode('R', 'B', 0), undefined],
  ['moveNode of a floating topic', (s) => act(s).moveNode('F', 'B', 0), undefined],
  ['moveNode into an unknown parent', (s) => act(s).moveNode('A', 'nope', 0), undefined],
  ['moveNode onto itself', (s) => act(s).moveNode('A', 'A', 0), undefined],
  ['moveNode into its own subtree', (s) => act(s).moveNode('A', 'A1', 0), undefined],
  ['moveNode to a NaN index', (s) => act(s).moveNode('A1', 'B', NaN), undefined],
  ['moveMany into an unknown parent', (s) => act(s).moveMany(['A'], 'nope', 0), undefined],
  ['moveMany of roots and unknown ids', (s) => act(s).moveMany(['R', 'F', 'nope'], 'B', 0), undefined],
  ['moveMany of an ancestor of the target', (s) => act(s).moveMany(['A'], 'A1', 0), undefined],
  ['moveMany of the target itself', (s) => act(s).moveMany(['B'], 'B', 0), undefined],
  ['moveMany of nothing', (s) => act(s).moveMany([], 'B', 0), undefined],
  ['detach of roots and unknown ids', (s) => act(s).detachManyToFloatingRoot(['R', 'F', 'nope']), undefined],
  ['detach of nothing', (s) => act(s).detachManyToFloatingRoot([]), undefined],
  [
    'setManualPosition of an unknown topic',
    (s) => act(s).setManualPosition('nope', { x: 1, y: 1 }),
    undefined,
  ],
  ['setManualPosition of the main root', (s) => act(s).setManualPosition('R', { x: 1, y: 1 }), undefined],
  ['setManualPosition clearing an absent position', (s) => act(s).setManualPosition('B', null), undefined],
  [
    'setManualPosition moved 0.4 and 0.3',
    (s) => act(s).setManualPosition('A', { x: 10.4, y: 20.3 }),
    undefined,
  ],
  ['setManualPosition to NaN', (s) => act(s).setManualPosition('B', { x: NaN, y: 0 }), undefined],
  ['setManualPosition to Infinity', (s) => act(s).setManualPosition('B', { x: 0, y: -Infinity }), undefined],
  [
    'clearManualPositions of topics without one',
    (s) => act(s).clearManualPositions(['B', 'nope']),
    undefined,
  ],
  ['clearManualPositions of a selection without one', (s) => act(s).clearManualPositions(), undefined, ['B']],
  ['aiAddChildren under an unknown parent', (s) => act(s).aiAddChildren('nope', ['x']), []],
  ['aiAddChildren of no texts', (s) => act(s).aiAddChildren('A', []), []],
  ['switchTab to the active tab', (s) => act(s).switchTab(act(s).activeDocId), undefined],
  ['switchTab to an unknown tab', (s) => act(s).switchTab('nope'), undefined],
  ['renameTab of an unknown tab', (s) => act(s).renameTab('nope', 'x'), undefined],
  ['markSaved of a clean tab', (s) => act(s).markSaved(act(s).activeDocId), undefined],
  ['markSaved of an unknown tab', (s) => act(s).markSaved('nope'), undefined],
  ['endEdit while nothing is edited', (s) => act(s).endEdit(), undefined],
];

describe('refused and no-op actions', () => {
  it.each(rows)('%s changes nothing', (_name, call, expected, selection) => {
    const store = createDocStore(editingFixture());
    if (selection) store.getState().selectMany(selection);
    const before = store.getState();
    let notified = 0;
    store.subscribe(() => (notified += 1));
    expect(call(store)).toEqual(expected);
    expect(store.getState()).toBe(before);
    expect(notified).toBe(0);
    expect(store.getState().tabs[0].dirty).toBe(false);
  });

  it('closeTab of an unknown tab among several changes nothing', () => {
    const store = createDocStore(editingFixture());
    store.getState().newDoc();
    const before = store.getState();
    store.getState().closeTab('nope');
    expect(store.getState()).toBe(before);
  });
});

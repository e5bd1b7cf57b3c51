import { beforeEach, describe, expect, it } from 'vitest';
import { setLocale } from '../../i18n';
import { createDocStore } from '../../model';
import { buildMap } from '../../layout/testing/buildMap';
import { docFrom } from '../../model/testing/fixtures';
import { testEditor, viewportOfSize } from '../editor/testing/testEditor';
import {
  keptSearchIndex,
  nextSearchIndex,
  prevSearchIndex,
  searchCounterText,
  searchHits,
  watchSearch,
} from './searchHits';

beforeEach(() => setLocale('en'));

// R [A [A1], B (collapsed) [B1]], floating F [F1], floating G
const doc = docFrom(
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

describe('search hits', () => {
  it.each([
    { query: '', hits: [] },
    { query: '   ', hits: [] },
    { query: 'pack', hits: ['A', 'F', 'F1'] }, // main tree first; the link label counts, its target not
    { query: '  PACK ', hits: ['A', 'F', 'F1'] },
    { query: 'light', hits: ['A'] }, // the note alone
    { query: '**', hits: [] }, // markup characters of texts are not matched
    { query: '*', hits: ['A1'] }, // but a note is raw
    { query: 'x.test', hits: [] },
    { query: 'plane', hits: [] }, // hidden in a collapsed branch
    { query: 'budget', hits: ['B'] }, // the collapsed topic itself is found
    { query: 'p', hits: ['R', 'A', 'A1', 'F', 'F1'] },
    { query: 'i', hits: ['R', 'A', 'A1', 'F', 'G'] },
  ])('"$query" finds $hits', ({ query, hits }) => {
    expect(searchHits(doc, query)).toEqual(hits);
  });

  it('follows every change of the document: expanding a branch adds its hits at once', () => {
    const store = createDocStore(structuredClone(doc));
    expect(searchHits(store.getState().doc, 'plane')).toEqual([]);
    store.getState().toggleCollapse('B');
    expect(searchHits(store.getState().doc, 'plane')).toEqual(['B1']);
    store.getState().rename('B1', 'Train tickets');
    expect(searchHits(store.getState().doc, 'plane')).toEqual([]);
  });

  it('walks cyclic and dangling files without hanging', () => {
    const cyclic = docFrom({ R: ['A'], A: ['R', 'ghost', 'A'] }, { R: { text: 'x' }, A: { text: 'x' } });
    expect(searchHits(cyclic, 'x')).toEqual(['R', 'A']);
  });
});

describe('the current hit', () => {
  it.each([
    [4, 9, 4],
    [4, 3, 0], // at hit 5 of 9, 3 left: the first
    [1, 3, 1], // at hit 2 of 9, 3 left: the second
    [0, 0, 0],
    [3, 0, 0],
    [-1, 2, 0],
  ])('index %s with %s hits becomes %s', (index, count, kept) => {
    expect(keptSearchIndex(index, count)).toBe(kept);
  });

  it.each([
    ['next', 0, 3, 1],
    ['next', 2, 3, 0], // wraps to the first
    ['prev', 0, 3, 2], // wraps to the last
    ['prev', 2, 3, 1],
    ['next', 0, 0, 0],
    ['prev', 0, 0, 0],
  ])('%s from %s of %s hits: %s', (step, index, count, expected) => {
    const move = step === 'next' ? nextSearchIndex : prevSearchIndex;
    expect(move(index, count)).toBe(expected);
  });

  it.each([
    ['', 0, 0, ''],
    ['  ', 0, 0, 'No match'],
    ['zz', 0, 0, 'No match'],
    ['a', 7, 1, '2 / 7'],
  ])('counter for "%s" with %s hits at %s: "%s"', (query, total, index, text) => {
    expect(searchCounterText(query, total, index)).toBe(text);
  });
});

describe('searchHits on a map with floating trees', () => {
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

  it('matches plain text without markup and notes, ignoring case, in pre-order', () => {
    expect(searchHits(doc, ' be ')).toEqual(['a', 'a1', 'b']);
  });

  it('skips the descendants of a collapsed topic and gives nothing for an empty query', () => {
    const collapsed = { ...doc, nodes: { ...doc.nodes, a: { ...doc.nodes.a, collapsed: true } } };
    expect(searchHits(collapsed, 'be')).toEqual(['a', 'b']);
    expect(searchHits(doc, '   ')).toEqual([]);
  });

  it('visits the floating trees after the main tree', () => {
    expect(searchHits(doc, 'o')).toEqual(['r', 'b', 'F1', 'F2']);
  });
});

describe('keeping the current hit in view', () => {
  // A hit wider and taller than the 1000 x 600 viewport, like a large image zoomed in.
  function openOn(view: { tx: number; ty: number; scale: number }) {
    const editor = testEditor({
      store: createDocStore(docFrom({ R: ['big'] }, { big: { text: 'Big picture' } })),
      canvas: {
        viewportEl: viewportOfSize(1000, 600),
        measuredSizes: new Map([['big', { width: 1400, height: 900 }]]),
        viewport: view,
      },
    });
    const views: unknown[] = [];
    editor.canvas.state.subscribe((s, p) => {
      if (s.viewport !== p.viewport) views.push(s.viewport);
    });
    editor.ui.setState({ searchOpen: true, searchQuery: 'picture' });
    const stop = watchSearch(editor);
    return { editor, views, stop };
  }

  it.each([
    { name: 'left and top edges inside', view: { tx: 0, ty: 0, scale: 1 } },
    { name: 'left and top edges outside', view: { tx: -900, ty: -700, scale: 1 } },
  ])('a box larger than the viewport ($name) is aligned once, and a pan is pulled back once', ({ view }) => {
    const { editor, views, stop } = openOn(view);
    expect(views).toHaveLength(1);
    const big = () => {
      const pos = editor.view.layout().positions.get('big')!;
      const { tx, ty, scale } = editor.view.viewport();
      return { left: pos.x * scale + tx, top: pos.y * scale + ty };
    };
    expect(big()).toEqual({ left: 40, top: 40 });
    editor.view.panBy(-300, 120);
    expect(views).toHaveLength(3);
    expect(big()).toEqual({ left: 40, top: 40 });
    stop();
  });
});

import { beforeEach, describe, expect, it } from 'vitest';
import { setLocale } from '../../i18n';
import { createDocStore } from '../../model';
import { docFrom } from '../../model/testing/fixtures';
import {
  keptSearchIndex,
  nextSearchIndex,
  prevSearchIndex,
  revealPan,
  revealShift,
  searchCounterText,
  searchHits,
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

describe('revealing the current hit', () => {
  const W = 1000;
  const H = 600;
  it.each([
    {
      name: 'inside: no pan',
      box: { x: 100, y: 100, w: 100, h: 40 },
      view: { tx: 0, ty: 0, scale: 1 },
      pan: { dx: 0, dy: 0 },
    },
    {
      name: 'left of the margin',
      box: { x: 10, y: 100, w: 100, h: 40 },
      view: { tx: 0, ty: 0, scale: 1 },
      pan: { dx: 30, dy: 0 },
    },
    {
      name: 'past the right and bottom',
      box: { x: 950, y: 580, w: 100, h: 40 },
      view: { tx: 0, ty: 0, scale: 1 },
      pan: { dx: -90, dy: -60 },
    },
    {
      name: 'scaled and offset',
      box: { x: 100, y: 100, w: 100, h: 40 },
      view: { tx: -200, ty: 0, scale: 2 },
      pan: { dx: 40, dy: 0 },
    },
    {
      name: 'wider than the viewport aligns its left edge',
      box: { x: -50, y: 100, w: 2000, h: 40 },
      view: { tx: 0, ty: 0, scale: 1 },
      pan: { dx: 90, dy: 0 },
    },
    {
      name: 'on the margin exactly',
      box: { x: 40, y: 40, w: 920, h: 520 },
      view: { tx: 0, ty: 0, scale: 1 },
      pan: { dx: 0, dy: 0 },
    },
  ])('$name', ({ box, view, pan }) => {
    expect(revealShift(box, view, W, H)).toEqual(pan);
  });

  it('needs a place and a size in the layout', () => {
    const layout = {
      positions: new Map([['a', { x: 0, y: 0 }]]),
      measurements: new Map([['a', { width: 10, height: 10 }]]),
    };
    expect(revealPan(layout, 'a', { tx: 0, ty: 0, scale: 1 }, W, H)).toEqual({ dx: 40, dy: 40 });
    expect(revealPan(layout, 'b', { tx: 0, ty: 0, scale: 1 }, W, H)).toBeNull();
  });
});

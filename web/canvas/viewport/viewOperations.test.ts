import { describe, expect, it } from 'vitest';
import type { LayoutResult } from '../../layout';
import { centeredView, ensureVisibleView } from './viewOperations';

const size = { w: 1040, h: 700 };
const layout: LayoutResult = {
  positions: new Map([['n', { x: 1000, y: 100 }]]),
  measurements: new Map([['n', { width: 100, height: 40 }]]),
  bbox: { minX: 0, minY: 0, maxX: 1100, maxY: 140 },
};

describe('ensureVisibleView', () => {
  it('shifts a topic right of the viewport back until it lies 40 px inside', () => {
    const v = ensureVisibleView({ tx: 0, ty: 0, scale: 1 }, layout, 'n', size);
    expect(v).toEqual({ tx: 1040 - 40 - 1100, ty: 0, scale: 1 });
  });

  it('shifts a topic above and left of the viewport down and right', () => {
    const v = ensureVisibleView({ tx: -1100, ty: -200, scale: 1 }, layout, 'n', size);
    expect(v).toEqual({ tx: -960, ty: -60, scale: 1 });
  });

  it('keeps the same view when the topic is inside or unknown', () => {
    const view = { tx: -800, ty: 0, scale: 1 };
    expect(ensureVisibleView(view, layout, 'n', size)).toBe(view);
    expect(ensureVisibleView(view, layout, 'missing', size)).toBe(view);
  });
});

describe('centeredView', () => {
  it.each([
    [0.3, 1],
    [0.8, 0.8],
  ])('from scale %f brings the topic to the middle just below %f', (from, below) => {
    const v = centeredView({ tx: 0, ty: 0, scale: from }, layout, 'n', size)!;
    expect(v.scale).toBeLessThan(below);
    expect(v.scale).toBeGreaterThan(below - 0.2);
    expect(1050 * v.scale + v.tx).toBeCloseTo(size.w / 2, 9);
    expect(120 * v.scale + v.ty).toBeCloseTo(size.h / 2, 9);
  });

  it('does nothing for a topic without a place', () => {
    expect(centeredView({ tx: 0, ty: 0, scale: 1 }, layout, 'missing', size)).toBeUndefined();
  });
});

describe('ensureVisibleView keeps the scale and a 40 px margin', () => {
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
    const boxLayout = {
      positions: new Map([['t', { x: box.x, y: box.y }]]),
      measurements: new Map([['t', { width: box.w, height: box.h }]]),
    } as unknown as LayoutResult;
    const shifted = ensureVisibleView(view, boxLayout, 't', { w: W, h: H });
    expect(shifted).toEqual({ ...view, tx: view.tx + pan.dx, ty: view.ty + pan.dy });
  });
});

describe('ensureVisibleView settles in one pass', () => {
  const W = 1000;
  const H = 600;
  const layoutOf = (box: { x: number; y: number; w: number; h: number }) =>
    ({
      positions: new Map([['t', { x: box.x, y: box.y }]]),
      measurements: new Map([['t', { width: box.w, height: box.h }]]),
    }) as unknown as LayoutResult;

  it.each([
    { name: 'no shift', box: { x: 100, y: 100, w: 100, h: 40 }, view: { tx: 0, ty: 0, scale: 1 } },
    {
      name: 'a sub-pixel shift left',
      box: { x: 39.6, y: 100, w: 100, h: 40 },
      view: { tx: 0, ty: 0, scale: 1 },
    },
    {
      name: 'a sub-pixel shift up',
      box: { x: 100, y: 520.4, w: 100, h: 40 },
      view: { tx: 0, ty: 0, scale: 1 },
    },
    {
      name: 'a rounding-sized shift at a fitted scale',
      box: { x: 1234.5678, y: 1000, w: 180, h: 40 },
      view: { tx: 40 - 1234.5678 * 0.15 - 1e-9, ty: 0, scale: 0.15 },
    },
  ])('$name keeps the very same view', ({ box, view }) => {
    expect(ensureVisibleView(view, layoutOf(box), 't', { w: W, h: H })).toBe(view);
  });

  it.each([
    {
      name: 'wider than the viewport, left edge inside',
      box: { x: 100, y: 100, w: 2000, h: 40 },
      aligned: { tx: -60, ty: 0 },
    },
    {
      name: 'wider than the viewport, left edge outside',
      box: { x: -300, y: 100, w: 2000, h: 40 },
      aligned: { tx: 340, ty: 0 },
    },
    {
      name: 'taller than the viewport, top edge inside',
      box: { x: 100, y: 200, w: 100, h: 1000 },
      aligned: { tx: 0, ty: -160 },
    },
    {
      name: 'a 500 px image zoomed in twice',
      box: { x: 200, y: 120, w: 524, h: 420 },
      view: { tx: -300, ty: -100, scale: 1.15 * 1.15 * 1.15 },
    },
  ])('a box $name is aligned once and then left alone', ({ box, aligned, view }) => {
    const start = view ?? { tx: 0, ty: 0, scale: 1 };
    const boxLayout = layoutOf(box);
    const once = ensureVisibleView(start, boxLayout, 't', { w: W, h: H });
    if (aligned) expect(once).toEqual({ ...start, ...aligned });
    const left = box.x * once.scale + once.tx;
    const top = box.y * once.scale + once.ty;
    if (box.w * once.scale > W - 80) expect(left).toBeCloseTo(40, 9);
    if (box.h * once.scale > H - 80) expect(top).toBeCloseTo(40, 9);
    expect(once.scale).toBe(start.scale);
    expect(ensureVisibleView(once, boxLayout, 't', { w: W, h: H })).toBe(once);
  });
});

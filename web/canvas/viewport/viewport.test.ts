import { describe, expect, it } from 'vitest';
import { canvasToViewport, fitTo, INITIAL_VIEWPORT, panBy, viewportToCanvas, zoomAt } from './viewport';

const size = { w: 1040, h: 700 };

describe('fitTo', () => {
  it('centres the worked example at natural size', () => {
    const v = fitTo({ minX: -126, minY: 0, maxX: 340, maxY: 259.6 }, size);
    expect(v.scale).toBe(1);
    expect(v.tx).toBeCloseTo(413, 9);
    expect(v.ty).toBeCloseTo(220.2, 9);
  });

  it.each([
    ['a wide map shrinks to fit', 4000, 1000, 0.23],
    ['a very wide map stops at the lower limit', 20000, 1000, 0.15],
  ])('%s', (_name, width, height, scale) => {
    const v = fitTo({ minX: 0, minY: 0, maxX: width, maxY: height }, size);
    expect(v.scale).toBeCloseTo(scale, 9);
    // Centred even when it overflows.
    expect(v.tx + (width * v.scale) / 2).toBeCloseTo(size.w / 2, 9);
    expect(v.ty + (height * v.scale) / 2).toBeCloseTo(size.h / 2, 9);
  });

  it.each([
    ['zero width', { minX: 5, minY: 0, maxX: 5, maxY: 10 }],
    ['negative height', { minX: 0, minY: 10, maxX: 10, maxY: 0 }],
    ['not a number', { minX: NaN, minY: 0, maxX: 10, maxY: 10 }],
    ['infinite', { minX: -Infinity, minY: 0, maxX: 10, maxY: 10 }],
  ])('resets the view for a %s box', (_name, box) => {
    expect(fitTo(box, size)).toEqual(INITIAL_VIEWPORT);
  });
});

describe('zoomAt', () => {
  it('keeps the canvas point under the pointer', () => {
    const v = zoomAt(INITIAL_VIEWPORT, 200, 100, 1 / 0.92);
    expect(v.scale).toBeCloseTo(1.0869565, 6);
    expect(v.tx).toBeCloseTo(-17.39, 2);
    expect(v.ty).toBeCloseTo(-8.7, 2);
    const p = canvasToViewport(v, 200, 100);
    expect(p.x).toBeCloseTo(200, 9);
    expect(p.y).toBeCloseTo(100, 9);
  });

  it.each([
    [4, 1 / 0.92, 4],
    [3.9, 1 / 0.92, 4],
    [0.15, 0.92, 0.15],
    [0.16, 0.5, 0.15],
  ])('from %f by %f stops at %f', (from, factor, to) => {
    const start = { tx: 10, ty: 20, scale: from };
    const v = zoomAt(start, 300, 300, factor);
    expect(v.scale).toBe(to);
    if (from === to) expect(v).toEqual(start);
  });

  it('ignores factors that are not positive and finite', () => {
    for (const factor of [0, -1, NaN, Infinity])
      expect(zoomAt(INITIAL_VIEWPORT, 1, 1, factor)).toBe(INITIAL_VIEWPORT);
  });
});

describe('coordinates', () => {
  it('converts between canvas and viewport points both ways', () => {
    const v = { tx: 40, ty: -30, scale: 0.5 };
    const p = canvasToViewport(v, 100, 60);
    expect(p).toEqual({ x: 90, y: 0 });
    expect(viewportToCanvas(v, p.x, p.y)).toEqual({ x: 100, y: 60 });
    expect(panBy(v, 5, -5)).toEqual({ tx: 45, ty: -35, scale: 0.5 });
  });
});

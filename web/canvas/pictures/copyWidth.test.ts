import { describe, expect, it } from 'vitest';
import { pictureCopyHeight, pictureCopyWidth } from './copyWidth';

describe('pictureCopyWidth', () => {
  it.each([
    // natural, shown, scale, ratio, copy
    {
      case: 'a photo at its default width at scale 1',
      natural: 1920,
      shown: 200,
      scale: 1,
      ratio: 1,
      copy: 240,
    },
    { case: 'zoomed out to 0.2', natural: 1920, shown: 200, scale: 0.2, ratio: 1, copy: 60 },
    { case: 'zoomed in to 2', natural: 1920, shown: 200, scale: 2, ratio: 1, copy: 480 },
    {
      case: 'a screen of two device pixels a pixel',
      natural: 1920,
      shown: 200,
      scale: 1,
      ratio: 2,
      copy: 480,
    },
    { case: 'a fractional ratio', natural: 1920, shown: 200, scale: 1, ratio: 1.5, copy: 480 },
    { case: 'exactly one halving', natural: 1920, shown: 480, scale: 2, ratio: 1, copy: 960 },
    { case: 'an odd width halves upward', natural: 1001, shown: 100, scale: 1, ratio: 1, copy: 126 },
    { case: 'drawn just above half the original', natural: 1920, shown: 961, scale: 1, ratio: 1, copy: null },
    { case: 'drawn at the original size', natural: 1920, shown: 480, scale: 4, ratio: 1, copy: null },
    { case: 'drawn above the original size', natural: 160, shown: 200, scale: 1, ratio: 1, copy: null },
    { case: 'no known width', natural: Number.NaN, shown: 200, scale: 1, ratio: 1, copy: null },
    { case: 'a width of zero', natural: 0, shown: 200, scale: 1, ratio: 1, copy: null },
    { case: 'no ratio known', natural: 1920, shown: 200, scale: 1, ratio: 0, copy: 240 },
  ])('$case', ({ natural, shown, scale, ratio, copy }) => {
    const width = pictureCopyWidth(natural, shown, scale, ratio);
    expect(width).toBe(copy);
    const drawn = shown * scale * (ratio > 0 ? ratio : 1);
    // Never fewer pixels than drawn, never twice as many: the copy is as sharp as the original.
    if (width !== null) {
      expect(width).toBeGreaterThanOrEqual(drawn);
      expect(width).toBeLessThan(2 * drawn);
    }
  });

  it('gives the same copy for every size within a step, so a small zoom makes nothing new', () => {
    const widths = new Set([0.9, 0.95, 1, 1.1, 1.19].map((s) => pictureCopyWidth(1920, 200, s, 1)));
    expect([...widths]).toEqual([240]);
  });

  it("keeps the original's proportions", () => {
    expect(pictureCopyHeight(1920, 1440, 240)).toBe(180);
    expect(pictureCopyHeight(1001, 3, 126)).toBe(1);
  });
});

import { describe, expect, test } from 'vitest';
import { getPalette, hexToRgba, palettePresets, resolveNodeColor } from './palettes';

describe('palettes', () => {
  test('five presets, daylight first', () => {
    expect(palettePresets.map((p) => p.id)).toEqual(['daylight', 'forest', 'ocean', 'sunset', 'mono']);
    for (const palette of palettePresets) expect(palette.colors).toHaveLength(5);
  });

  test.each([
    [undefined, 'daylight'],
    ['neon', 'daylight'],
    ['constructor', 'daylight'],
    ['sunset', 'sunset'],
  ])('getPalette(%s) is %s', (id, expected) => {
    expect(getPalette(id).id).toBe(expected);
  });

  test.each([
    ['no style', undefined, undefined],
    ['index 0', { paletteIndex: 0 }, '#6B8E5A'],
    ['index 4', { paletteIndex: 4 }, '#5C8A8A'],
    ['index 7', { paletteIndex: 7 }, undefined],
    ['index -1', { paletteIndex: -1 }, undefined],
    ['index 1.5', { paletteIndex: 1.5 }, undefined],
    ['fill beats the index', { fill: '#123456', paletteIndex: 2 }, '#123456'],
    ['an empty fill falls back to the index', { fill: '', paletteIndex: 1 }, '#D4A574'],
  ])('resolveNodeColor: %s', (_name, style, colour) => {
    expect(resolveNodeColor(style, getPalette('forest'))).toBe(colour);
  });

  test('hexToRgba', () => {
    expect(hexToRgba('#5B8FB9', 0.14)).toBe('rgba(91, 143, 185, 0.14)');
    expect(hexToRgba('#52525B', 1)).toBe('rgba(82, 82, 91, 1)');
  });
});

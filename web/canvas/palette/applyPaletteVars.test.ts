// @vitest-environment happy-dom
import { describe, expect, test } from 'vitest';
import { getPalette } from '../../layout';
import { applyPaletteVars } from './applyPaletteVars';

describe('applyPaletteVars', () => {
  test('the palette accent stands on the root element, whatever the theme', () => {
    const root = document.documentElement;
    root.setAttribute('data-theme', 'dark');
    applyPaletteVars(getPalette('mono'));
    expect(root.style.getPropertyValue('--accent')).toBe('#52525B');
    expect(root.style.getPropertyValue('--accent-soft')).toBe('rgba(82, 82, 91, 0.14)');
  });
});

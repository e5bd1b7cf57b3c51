import { hexToRgba, type Palette } from '../../layout';

/** The palette's accent on the root element wins over both themes' values in the style sheet. */
export function applyPaletteVars(palette: Palette, root: HTMLElement = document.documentElement): void {
  root.style.setProperty('--accent', palette.accent);
  root.style.setProperty('--accent-soft', hexToRgba(palette.accent, 0.14));
}

import type { NodeStyle } from '../model/types';

/** A colour preset of a document; users see it as the message "palette." + `id`. */
export interface Palette {
  id: string;
  accent: string;
  centerFill: string;
  /** Indexed 0..4 by a topic's `paletteIndex`. */
  colors: readonly [string, string, string, string, string];
}

export const palettePresets: readonly Palette[] = [
  {
    id: 'daylight',
    accent: '#5B8FB9',
    centerFill: '#5B8FB9',
    colors: ['#E8B86D', '#C9A0DC', '#88B7B5', '#E89B9B', '#A8C896'],
  },
  {
    id: 'forest',
    accent: '#6B8E5A',
    centerFill: '#6B8E5A',
    colors: ['#6B8E5A', '#D4A574', '#8B7355', '#C9B79C', '#5C8A8A'],
  },
  {
    id: 'ocean',
    accent: '#5B8FB9',
    centerFill: '#5B8FB9',
    colors: ['#4F86A8', '#7BA7BC', '#A8C0D0', '#6D88A8', '#B8D4E3'],
  },
  {
    id: 'sunset',
    accent: '#E07856',
    centerFill: '#E07856',
    colors: ['#E07856', '#F2B441', '#D4A5A5', '#A87B6D', '#C9846D'],
  },
  {
    id: 'mono',
    accent: '#52525B',
    centerFill: '#52525B',
    colors: ['#A1A1A6', '#71717A', '#52525B', '#3F3F46', '#27272A'],
  },
];

/** The preset with that id; daylight for an absent or unknown id. */
export function getPalette(id: string | null | undefined): Palette {
  return palettePresets.find((palette) => palette.id === id) ?? palettePresets[0];
}

/**
 * A topic's own colour: a non-empty `fill` as written (file input, so it must only ever reach a style
 * property, never a style string), else the palette colour at an integer `paletteIndex`.
 */
export function resolveNodeColor(style: NodeStyle | null | undefined, palette: Palette): string | undefined {
  if (style === null || typeof style !== 'object') return undefined;
  if (typeof style.fill === 'string' && style.fill !== '') return style.fill;
  const index = style.paletteIndex;
  if (typeof index === 'number' && Number.isInteger(index) && index >= 0 && index < palette.colors.length) {
    return palette.colors[index];
  }
  return undefined;
}

/** "#5B8FB9", 0.14 -> "rgba(91, 143, 185, 0.14)". */
export function hexToRgba(hex: string, alpha: number): string {
  const digits = hex.replace('#', '');
  const channel = (at: number): number => parseInt(digits.slice(at, at + 2), 16);
  return `rgba(${channel(0)}, ${channel(2)}, ${channel(4)}, ${String(alpha)})`;
}

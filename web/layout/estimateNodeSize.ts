import type { MapNode } from '../model/types';
import type { Size } from './layoutTypes';

const MAX_TEXT_WIDTH = 280;
// The text wraps at this width inside the box (NodeView.css).
const WRAP_WIDTH = 250;
const MIN_HEIGHT = 36;
const DEFAULT_IMAGE_WIDTH = 200;

// Widths are counted in twentieths of the font size (wide characters 20, others 11) so that sums stay
// exact: ten Latin characters at 14 px are 77, where adding 7.7 ten times would round up to 106.
const WIDE_UNITS = 20;
const NARROW_UNITS = 11;
const MIN_TEXT_UNITS = 60;

function isWide(code: number): boolean {
  return (
    (code >= 0x4e00 && code <= 0x9fa5) ||
    (code >= 0x3000 && code <= 0x303f) ||
    (code >= 0xff00 && code <= 0xffef)
  );
}

function textUnits(text: string): number {
  let units = 0;
  const length = text.length;
  for (let i = 0; i < length; i++) {
    const code = text.charCodeAt(i);
    if (code >= 0xd800 && code <= 0xdbff && i + 1 < length) {
      const next = text.charCodeAt(i + 1);
      if (next >= 0xdc00 && next <= 0xdfff) i++;
      units += NARROW_UNITS;
    } else {
      units += isWide(code) ? WIDE_UNITS : NARROW_UNITS;
    }
  }
  return Math.max(units, MIN_TEXT_UNITS);
}

function isPositiveNumber(value: unknown): value is number {
  return typeof value === 'number' && Number.isFinite(value) && value > 0;
}

/** Size of a topic box before it has been measured in the page. */
export function estimateNodeSize(node: MapNode, isRoot: boolean): Size {
  const fontSize = isRoot ? 16 : 14;
  const lineHeight = (27 * fontSize) / 20;
  const textHeight = Math.max(MIN_HEIGHT, lineHeight + 16);
  const image = node.image;
  if (image !== null && typeof image === 'object') {
    const width = isPositiveNumber(image.displayWidth) ? image.displayWidth : DEFAULT_IMAGE_WIDTH;
    const { naturalWidth, naturalHeight } = image;
    // A file may lack the natural size; a square keeps the height finite.
    const imageHeight =
      isPositiveNumber(naturalWidth) && isPositiveNumber(naturalHeight)
        ? (width * naturalHeight) / naturalWidth
        : width;
    return { width: width + 18, height: imageHeight + 6 + textHeight };
  }
  const text = typeof node.text === 'string' ? node.text : '';
  const iconUnits = typeof node.icon === 'string' && node.icon !== '' ? 20 * (fontSize + 8) : 0;
  const units = textUnits(text) * fontSize;
  const totalUnits = units + iconUnits + 20 * 28;
  // A long text estimated as one line would pack the boxes so tightly that the first drawing of a map took
  // in several times the boxes the view shows.
  const lines = Math.ceil(units / 20 / WRAP_WIDTH);
  return {
    width: Math.min(MAX_TEXT_WIDTH, Math.ceil(totalUnits / 20)),
    height: Math.max(textHeight, lines * lineHeight + 16),
  };
}

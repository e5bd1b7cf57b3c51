// What every stored image becomes: at most 1920 pixels on its longer side, PNG or JPEG at 0.85.

export const MAX_IMAGE_EDGE = 1920;
export const JPEG_QUALITY = 0.85;

export const IMAGE_FILE_FILTER = Object.freeze({
  name: 'Images',
  extensions: ['png', 'jpg', 'jpeg', 'webp', 'gif', 'bmp'],
});

export interface PixelSize {
  width: number;
  height: number;
}

/** Scaled down to fit, never enlarged; a side never rounds to 0, since an empty canvas cannot be encoded. */
export function boundedImageSize(width: number, height: number): PixelSize {
  let w = width;
  let h = height;
  if (w > MAX_IMAGE_EDGE || h > MAX_IMAGE_EDGE) {
    const f = Math.min(MAX_IMAGE_EDGE / w, MAX_IMAGE_EDGE / h);
    w = Math.round(w * f);
    h = Math.round(h * f);
  }
  return { width: Math.max(1, w), height: Math.max(1, h) };
}

export type StoredImageType = 'image/png' | 'image/jpeg';

/**
 * PNG for the types that can be transparent (PNG, WebP, GIF): JPEG has no alpha and would store a
 * transparent ground as black. Photographs and everything else become JPEG.
 */
export function storedImageType(sourceType: string): StoredImageType {
  return KEEPS_TRANSPARENCY.has(sourceType) ? 'image/png' : 'image/jpeg';
}

const KEEPS_TRANSPARENCY: ReadonlySet<string> = new Set(['image/png', 'image/webp', 'image/gif']);

/**
 * The type of image bytes handed over without one (the desktop clipboard's), from their first bytes;
 * anything else (PNG, BMP, unknown) counts as PNG, as it does for a picked file.
 */
export function imageTypeFromBytes(bytes: Uint8Array): string {
  const starts = (...prefix: number[]) => prefix.every((b, i) => bytes[i] === b);
  const ascii = (at: number, text: string) => [...text].every((c, i) => bytes[at + i] === c.charCodeAt(0));
  if (starts(0xff, 0xd8, 0xff)) return 'image/jpeg';
  if (ascii(0, 'GIF8')) return 'image/gif';
  if (ascii(0, 'RIFF') && ascii(8, 'WEBP')) return 'image/webp';
  return 'image/png';
}

/** The shell hands over bytes without a type: it is read from the extension, PNG when unknown. */
export function imageTypeFromPath(path: string): string {
  const dot = path.lastIndexOf('.');
  const extension = dot < 0 ? '' : path.slice(dot + 1).toLowerCase();
  switch (extension) {
    case 'jpg':
    case 'jpeg':
      return 'image/jpeg';
    case 'webp':
      return 'image/webp';
    case 'gif':
      return 'image/gif';
    default:
      return 'image/png';
  }
}

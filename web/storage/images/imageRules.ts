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

/** PNG only for a type of exactly PNG or WebP; photographs and everything else become JPEG. */
export function storedImageType(sourceType: string): StoredImageType {
  return sourceType === 'image/png' || sourceType === 'image/webp' ? 'image/png' : 'image/jpeg';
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

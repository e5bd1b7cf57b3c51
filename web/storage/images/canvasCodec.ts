// The platform's decoder and encoder: the only part of image intake that needs a real browser.
import { readAsDataUrl } from '../../canvas/pictures/blobDataUrl';
import type { DecodedImage } from './normalizeImage';

type Canvas2D = OffscreenCanvasRenderingContext2D | CanvasRenderingContext2D;

function drawingSurface(
  width: number,
  height: number,
): {
  context: Canvas2D | null;
  toBlob(type: string, quality: number): Promise<Blob>;
} {
  if (typeof OffscreenCanvas === 'function') {
    const canvas = new OffscreenCanvas(width, height);
    return {
      context: canvas.getContext('2d'),
      toBlob: (type, quality) => canvas.convertToBlob({ type, quality }),
    };
  }
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  return {
    context: canvas.getContext('2d'),
    toBlob: (type, quality) =>
      new Promise((resolve, reject) =>
        canvas.toBlob(
          (blob) => (blob ? resolve(blob) : reject(new Error('the image could not be encoded'))),
          type,
          quality,
        ),
      ),
  };
}

/** Rejects with the platform's error when the bytes are not an image it can decode. */
export async function decodeWithCanvas(blob: Blob): Promise<DecodedImage> {
  const bitmap = await createImageBitmap(blob);
  return {
    width: bitmap.width,
    height: bitmap.height,
    async encode(width, height, type, quality) {
      const surface = drawingSurface(width, height);
      try {
        if (!surface.context) throw new Error('no 2-D canvas');
        surface.context.imageSmoothingQuality = 'high';
        surface.context.drawImage(bitmap, 0, 0, width, height);
      } finally {
        bitmap.close();
      }
      return readAsDataUrl(await surface.toBlob(type, quality));
    },
    close: () => bitmap.close(),
  };
}

// The platform's decoder and encoder: the only part of image intake that needs a real browser.
import { readAsDataUrl } from '../../canvas/pictures/blobDataUrl';
import { draw, encode, type Surface } from '../../canvas/pictures/copyScaling';
import type { DecodedImage } from './normalizeImage';

/** Rejects with the platform's error when the bytes are not an image it can decode. */
export async function decodeWithCanvas(blob: Blob): Promise<DecodedImage> {
  const bitmap = await createImageBitmap(blob);
  return {
    width: bitmap.width,
    height: bitmap.height,
    async encode(width, height, type, quality) {
      let canvas: Surface;
      try {
        canvas = draw(bitmap, width, height);
      } finally {
        bitmap.close();
      }
      return readAsDataUrl(await encode(canvas, type, quality));
    },
    close: () => bitmap.close(),
  };
}

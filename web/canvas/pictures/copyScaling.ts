// How a copy is drawn from a decoded picture, the same in the page and in a worker.
import { pictureCopyHeight } from './copyWidth';

export type Surface = OffscreenCanvas | HTMLCanvasElement;

/** A decoded picture with its own size. */
export interface Decoded {
  source: CanvasImageSource;
  width: number;
  height: number;
}

/** A canvas of this size, off the page where the engine has one. */
function surface(width: number, height: number): Surface {
  if (typeof OffscreenCanvas === 'function') return new OffscreenCanvas(width, height);
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  return canvas;
}

export function encode(canvas: Surface, type: string, quality = 0.92): Promise<Blob> {
  if ('convertToBlob' in canvas) return canvas.convertToBlob({ type, quality });
  return new Promise((resolve, reject) =>
    canvas.toBlob(
      (blob) => (blob ? resolve(blob) : reject(new Error('the image could not be encoded'))),
      type,
      quality,
    ),
  );
}

/** `from` drawn at this size, smoothed as well as the engine can. */
export function draw(from: CanvasImageSource, width: number, height: number): Surface {
  const canvas = surface(width, height);
  const context = canvas.getContext('2d') as
    OffscreenCanvasRenderingContext2D | CanvasRenderingContext2D | null;
  if (!context) throw new Error('no 2d context');
  context.imageSmoothingEnabled = true;
  context.imageSmoothingQuality = 'high';
  context.drawImage(from, 0, 0, width, height);
  return canvas;
}

/** A resize the engine did as asked, drawn on a surface; null where it gave the picture back at its own size. */
function resized(bitmap: ImageBitmap, width: number, height: number): Surface | null {
  try {
    return bitmap.width === width && bitmap.height === height ? draw(bitmap, width, height) : null;
  } finally {
    bitmap.close();
  }
}

/**
 * The picture at `width`: resized by createImageBitmap where the engine takes its resize (`resize`, given
 * for a source that can be decoded and resized in one step), else halved on canvases from the decoded
 * original (one large step would skip most of its pixels).
 */
export async function scaled(
  original: Decoded,
  width: number,
  resize: (options: ImageBitmapOptions) => Promise<ImageBitmap> = (options) =>
    createImageBitmap(original.source as ImageBitmapSource, options),
): Promise<Surface> {
  const height = pictureCopyHeight(original.width, original.height, width);
  try {
    const done = resized(
      await resize({ resizeWidth: width, resizeHeight: height, resizeQuality: 'high' }),
      width,
      height,
    );
    if (done) return done;
  } catch {
    // Fall through to the canvases.
  }
  let from: CanvasImageSource = original.source;
  let w = original.width;
  while (w / 2 >= width) {
    w = Math.ceil(w / 2);
    from = draw(from, w, pictureCopyHeight(original.width, original.height, w));
  }
  return w === width && from !== original.source ? (from as Surface) : draw(from, width, height);
}

/** A picture without transparency keeps its own kind; every other copy is a PNG. */
export function copyType(src: string): string {
  return /^data:image\/jpe?g[;,]/i.test(src) ? 'image/jpeg' : 'image/png';
}

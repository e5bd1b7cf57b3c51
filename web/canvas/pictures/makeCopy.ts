// Makes a picture's copies in the page: one picture at a time, so that a map of photos opened at once does
// not hold every decoded original together, each picture decoded once for every width asked of it meanwhile.
import { readAsDataUrl } from './blobDataUrl';
import { pictureCopyHeight } from './copyWidth';
import type { MakeCopy } from './pictureCopies';

interface Job {
  src: string;
  width: number;
  signal: AbortSignal;
  resolve(url: string): void;
  reject(error: unknown): void;
}

type Surface = OffscreenCanvas | HTMLCanvasElement;

function surface(width: number, height: number): Surface {
  if (typeof OffscreenCanvas === 'function') return new OffscreenCanvas(width, height);
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  return canvas;
}

function encode(canvas: Surface, type: string): Promise<Blob> {
  if ('convertToBlob' in canvas) return canvas.convertToBlob({ type, quality: 0.92 });
  return new Promise((resolve, reject) =>
    canvas.toBlob((blob) => (blob ? resolve(blob) : reject(new Error('no copy'))), type, 0.92),
  );
}

function draw(from: CanvasImageSource, width: number, height: number): Surface {
  const canvas = surface(width, height);
  const context = canvas.getContext('2d') as
    OffscreenCanvasRenderingContext2D | CanvasRenderingContext2D | null;
  if (!context) throw new Error('no 2d context');
  context.imageSmoothingEnabled = true;
  context.imageSmoothingQuality = 'high';
  context.drawImage(from, 0, 0, width, height);
  return canvas;
}

/**
 * The picture at `width`: resized while decoded where the engine takes createImageBitmap's resize, else
 * halved on canvases from the decoded original (one large step would skip most of its pixels).
 */
async function scaled(original: HTMLImageElement, width: number): Promise<Surface> {
  const natural = { width: original.naturalWidth, height: original.naturalHeight };
  const height = pictureCopyHeight(natural.width, natural.height, width);
  try {
    const resized = await createImageBitmap(original, {
      resizeWidth: width,
      resizeHeight: height,
      resizeQuality: 'high',
    });
    // An engine without the options gives the picture back at its own size.
    if (resized.width === width && resized.height === height) {
      const canvas = draw(resized, width, height);
      resized.close();
      return canvas;
    }
    resized.close();
  } catch {
    // Fall through to the canvases.
  }
  let from: HTMLImageElement | Surface = original;
  let w = natural.width;
  while (w / 2 >= width) {
    w = Math.ceil(w / 2);
    from = draw(from, w, pictureCopyHeight(natural.width, natural.height, w));
  }
  return w === width && from !== original ? (from as Surface) : draw(from, width, height);
}

/**
 * Decoded through an image element, which every copy is then drawn from: the page's policy lets pictures
 * load where it lets no fetch go, and no full-sized bitmap is copied out of it.
 */
async function decode(src: string): Promise<HTMLImageElement> {
  const image = new Image();
  image.src = src;
  await image.decode();
  return image;
}

/** A picture without transparency keeps its own kind; every other copy is a PNG. */
function copyType(src: string): string {
  return /^data:image\/jpe?g[;,]/i.test(src) ? 'image/jpeg' : 'image/png';
}

export function createCopyMaker(): MakeCopy {
  const queue: Job[] = [];
  let running = false;

  const run = async () => {
    running = true;
    while (queue.length > 0) {
      const src = queue[0].src;
      const jobs = queue.filter((job) => job.src === src);
      for (let i = queue.length - 1; i >= 0; i--) if (queue[i].src === src) queue.splice(i, 1);
      if (jobs.every((job) => job.signal.aborted)) {
        for (const job of jobs) job.reject(job.signal.reason);
        continue;
      }
      let original: HTMLImageElement | null = null;
      try {
        original = await decode(src);
        for (const job of jobs) {
          if (job.signal.aborted) {
            job.reject(job.signal.reason);
            continue;
          }
          try {
            const blob = await encode(await scaled(original, job.width), copyType(src));
            // A data URL, not an object URL: after a map's copies came in as object URLs the desktop
            // engine drew no frame for most of a second; a copy is small enough to hold as text.
            job.resolve(await readAsDataUrl(blob));
          } catch (error) {
            job.reject(error);
          }
        }
      } catch (error) {
        for (const job of jobs) job.reject(error);
      } finally {
        // Lets the engine drop the decoded original.
        original?.removeAttribute('src');
      }
    }
    running = false;
  };

  return (src, width, signal) =>
    new Promise<string>((resolve, reject) => {
      queue.push({ src, width, signal, resolve, reject });
      if (!running) void run();
    });
}

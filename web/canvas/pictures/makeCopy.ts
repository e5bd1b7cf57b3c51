// Makes a picture's copies in the page, where no worker makes them: one picture at a time, so that a map of
// photos opened at once does not hold every decoded original together, each picture decoded once for every
// width asked of it meanwhile.
import { readAsDataUrl } from './blobDataUrl';
import { copyType, encode, scaled } from './copyScaling';
import type { MakeCopy } from './pictureCopies';

interface Job {
  src: string;
  width: number;
  signal: AbortSignal;
  resolve(url: string): void;
  reject(error: unknown): void;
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
            const decoded = {
              source: original,
              width: original.naturalWidth,
              height: original.naturalHeight,
            };
            const blob = await encode(await scaled(decoded, job.width), copyType(src));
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

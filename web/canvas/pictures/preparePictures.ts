// The copies a map's first drawing draws its pictures from, made before it is drawn: a map of photos then
// appears with its copies, and its originals are never decoded to be drawn once and replaced.
import type { MapDocument } from '../../model/types';
import { displayedImageWidth } from '../node/nodeAppearance';
import { pictureCopyWidth } from './copyWidth';
import type { CopyHold, PictureCopies } from './pictureCopies';

/** How long an opened map waits for its copies before it is drawn with what is made by then. */
export const PREPARE_WAIT_MS = 1500;

/** How long a map about to be drawn lets the copies' workers load their scripts first. */
export const WORKERS_START_WAIT_MS = 100;

/** Settles with `started`, or after `ms`, whichever comes first. */
export function soonest(started: Promise<void>, ms: number): Promise<void> {
  return new Promise((resolve) => {
    const timer = setTimeout(resolve, ms);
    void started.then(() => {
      clearTimeout(timer);
      resolve();
    });
  });
}

export interface WantedCopy {
  src: string;
  width: number;
}

/** The copies the topics `ids` of `doc` draw from at `scale`, once each; pictures drawn as the original are left out. */
export function copiesOfDrawing(
  doc: MapDocument,
  ids: readonly string[],
  scale: number,
  pixelRatio: number,
): WantedCopy[] {
  // By the source itself: a key made from it would copy every photo's text.
  const seen = new Map<string, Set<number>>();
  const wanted: WantedCopy[] = [];
  for (const id of ids) {
    const node = doc.nodes[id];
    const image = node?.image;
    if (!image || typeof image.src !== 'string' || image.src === '') continue;
    const width = pictureCopyWidth(image.naturalWidth, displayedImageWidth(node), scale, pixelRatio);
    if (width === null) continue;
    const widths = seen.get(image.src) ?? new Set<number>();
    if (widths.has(width)) continue;
    seen.set(image.src, widths.add(width));
    wanted.push({ src: image.src, width });
  }
  return wanted;
}

/** Whether any topic of `doc` has a picture: a map without one has nothing to prepare. */
export function hasPictures(doc: MapDocument): boolean {
  for (const id in doc.nodes) if (doc.nodes[id]?.image?.src) return true;
  return false;
}

/**
 * Asks for every copy in `wanted`; null when each is made already (or failed), else settles once each is, or
 * after `waitMs`. Each is held until it settles, so the boxes drawn meanwhile take it over rather than ask
 * for it again.
 */
export function prepareCopies(
  copies: PictureCopies,
  wanted: readonly WantedCopy[],
  waitMs: number = PREPARE_WAIT_MS,
): Promise<void> | null {
  const waiting: CopyHold[] = [];
  for (const { src, width } of wanted) {
    const hold = copies.hold(src, width);
    if (copies.urlOf(hold) !== null || copies.failed(hold)) copies.release(hold);
    else waiting.push(hold);
  }
  if (waiting.length === 0) return null;
  return new Promise((resolve) => {
    let left = waiting.length;
    const timer = setTimeout(resolve, waitMs);
    for (const hold of waiting)
      copies.whenSettled(hold, () => {
        copies.release(hold);
        if (--left > 0) return;
        clearTimeout(timer);
        resolve();
      });
  });
}

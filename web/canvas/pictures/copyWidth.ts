// Which copy of a picture a box draws from: the original halved until one more halving would fall below the
// pixels the box covers on screen, so the copy is never blurrier than the original and at most twice the
// pixels drawn. A box drawn at or above the original's own size takes the original.

/**
 * The width of the copy to draw a picture of `naturalWidth` from, shown `shownWidth` canvas pixels wide at
 * the view's `scale` on a screen of `pixelRatio` device pixels to a CSS pixel; null for the original.
 */
export function pictureCopyWidth(
  naturalWidth: number,
  shownWidth: number,
  scale: number,
  pixelRatio: number,
): number | null {
  const drawn = Math.ceil(shownWidth * scale * (pixelRatio > 0 ? pixelRatio : 1));
  if (!(naturalWidth > 0) || !Number.isFinite(naturalWidth) || !(drawn > 0)) return null;
  let halvings = 0;
  while (Math.ceil(naturalWidth / 2 ** (halvings + 1)) >= drawn) halvings++;
  return halvings === 0 ? null : Math.ceil(naturalWidth / 2 ** halvings);
}

/** The copy's height for its width, in the original's proportions, at least a pixel. */
export function pictureCopyHeight(naturalWidth: number, naturalHeight: number, width: number): number {
  return Math.max(1, Math.round((naturalHeight * width) / naturalWidth));
}

import { t } from '../i18n';

/** How large one canvas may be: each side, and width times height, in pixels. */
export interface CanvasLimits {
  maxSide: number;
  maxArea: number;
}

/**
 * Chromium refuses a canvas with a side over 32,767 pixels or an area over 2^28 pixels, and WebKit's area limit
 * is the same. A canvas the engine refuses after all (memory, another build) is found when it is drawn on.
 */
export const CANVAS_LIMITS: CanvasLimits = { maxSide: 32_767, maxArea: 268_435_456 };

/**
 * The smallest drawing scale of a picture: its smallest text (14 px, the topic boxes below the roots) stays
 * 7 px tall, the least at which letters can still be told apart.
 */
export const LEGIBLE_SCALE = 0.5;

/** Tiles are drawn at most this many pixels on a side: a canvas size every engine gives. */
export const TILE_SIDE = 4096;

/** The rows read back at a time: about 64 MB of pixels, however wide the picture. */
const BAND_PIXELS = 2 ** 24;

/**
 * Beyond half a billion pixels (about four times the 10,000-topic stress map at the legible scale) the drawing
 * would run for minutes and the file would be more than common viewers open.
 */
export const MAX_PICTURE_PIXELS = 2 ** 29;

/** The raster of a picture: its size in pixels and whether one canvas holds it or it is drawn in tiles. */
export interface RasterPlan {
  pixelWidth: number;
  pixelHeight: number;
  tiled: boolean;
}

/** A rectangle of the raster, in raster pixels. */
export interface Tile {
  x: number;
  y: number;
  width: number;
  height: number;
}

export function fitsOneCanvas(width: number, height: number, limits: CanvasLimits = CANVAS_LIMITS): boolean {
  return width <= limits.maxSide && height <= limits.maxSide && width * height <= limits.maxArea;
}

/**
 * The wanted raster when one canvas holds it (so maps that fit keep their exact picture); otherwise the
 * largest scale one canvas holds, down to the legible scale; below that, tiles at the legible scale.
 * `wanted` is the raster size at the wanted scale, as the caller rounds it.
 */
export function planRaster(
  picture: { width: number; height: number },
  wanted: { scale: number; width: number; height: number },
  limits: CanvasLimits = CANVAS_LIMITS,
): RasterPlan {
  if (fitsOneCanvas(wanted.width, wanted.height, limits)) {
    return { pixelWidth: wanted.width, pixelHeight: wanted.height, tiled: false };
  }
  const { width, height } = picture;
  const largest = Math.min(
    wanted.scale,
    limits.maxSide / width,
    limits.maxSide / height,
    Math.sqrt(limits.maxArea / (width * height)),
  );
  const floor = Math.min(wanted.scale, LEGIBLE_SCALE);
  const scale = Math.max(largest, floor);
  const plan = {
    pixelWidth: Math.max(1, Math.floor(width * scale)),
    pixelHeight: Math.max(1, Math.floor(height * scale)),
    tiled: largest < floor,
  };
  if (plan.pixelWidth * plan.pixelHeight > MAX_PICTURE_PIXELS) {
    throw new Error(t('io.pictureTooLarge', { width: plan.pixelWidth, height: plan.pixelHeight }));
  }
  return plan;
}

/** How many rows of a raster this wide make one band. */
export function bandHeightFor(width: number): number {
  return Math.max(1, Math.min(TILE_SIDE, Math.floor(BAND_PIXELS / width)));
}

/** Bands of rows from the top, each cut into tiles from the left; the last of each may be smaller. */
export function tileBands(
  width: number,
  height: number,
  tileWidth: number = TILE_SIDE,
  bandHeight: number = bandHeightFor(width),
): Tile[][] {
  const bands: Tile[][] = [];
  for (let y = 0; y < height; y += bandHeight) {
    const band: Tile[] = [];
    for (let x = 0; x < width; x += tileWidth) {
      band.push({ x, y, width: Math.min(tileWidth, width - x), height: Math.min(bandHeight, height - y) });
    }
    bands.push(band);
  }
  return bands;
}

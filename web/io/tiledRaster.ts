import { t } from '../i18n';
import { DeflatedRows } from './deflatedRows';
import { bandHeightFor, TILE_SIDE, tileBands, type Tile } from './rasterPlan';

// Browser-only: a picture drawn tile by tile on one small canvas and read back as rows.

/** The loaded picture and how it lies on the raster. */
export interface PictureDrawing {
  image: HTMLImageElement;
  /** The picture's own size, in picture pixels. */
  width: number;
  height: number;
  /** Raster pixels per picture pixel, across and down. */
  scaleX: number;
  scaleY: number;
  /** Filled in before the picture is drawn; without one the raster keeps the picture's transparency. */
  background?: string;
}

export function contextOf(canvas: HTMLCanvasElement, options?: CanvasRenderingContext2DSettings) {
  const context = canvas.getContext('2d', options);
  if (!context) throw new Error(t('io.canvasContextFailed'));
  return context;
}

/** One canvas the size of the largest tile, drawn on and read back for every tile in turn. */
class TileCanvas {
  private readonly context: CanvasRenderingContext2D;

  /** `opaque` for a picture drawn on a background: its pixels are read back without undoing their alpha. */
  constructor(width: number, height: number, opaque: boolean) {
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    this.context = contextOf(canvas, { willReadFrequently: true, alpha: !opaque });
    // An engine short of memory hands out a canvas that draws nothing: one pixel in the far corner tells.
    this.context.fillStyle = '#000';
    this.context.fillRect(width - 1, height - 1, 1, 1);
    if (this.context.getImageData(width - 1, height - 1, 1, 1).data[3] !== 255) {
      throw new Error(t('io.canvasDrawFailed', { width, height }));
    }
  }

  /** The tile's RGBA pixels, row after row. */
  read(drawing: PictureDrawing, tile: Tile): Uint8ClampedArray {
    const context = this.context;
    context.setTransform(1, 0, 0, 1, 0, 0);
    if (drawing.background) {
      context.fillStyle = drawing.background;
      context.fillRect(0, 0, tile.width, tile.height);
    } else {
      context.clearRect(0, 0, tile.width, tile.height);
    }
    context.setTransform(drawing.scaleX, 0, 0, drawing.scaleY, -tile.x, -tile.y);
    context.drawImage(drawing.image, 0, 0, drawing.width, drawing.height);
    return context.getImageData(0, 0, tile.width, tile.height).data;
  }
}

/** The band's tiles side by side: the rows of the whole width. */
function bandPixels(canvas: TileCanvas, drawing: PictureDrawing, band: Tile[], width: number) {
  if (band.length === 1) return canvas.read(drawing, band[0]);
  const pixels = new Uint8ClampedArray(width * band[0].height * 4);
  for (const tile of band) {
    const tilePixels = canvas.read(drawing, tile);
    const rowBytes = tile.width * 4;
    for (let row = 0; row < tile.height; row += 1) {
      pixels.set(tilePixels.subarray(row * rowBytes, (row + 1) * rowBytes), (row * width + tile.x) * 4);
    }
  }
  return pixels;
}

/** Lets the page draw a frame between bands, so that it stays alive through a long picture. */
const nextTask = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

/** The raster of `pixelWidth` x `pixelHeight` as deflated rows (see DeflatedRows), drawn band by band. */
export async function deflateRaster(
  drawing: PictureDrawing,
  pixelWidth: number,
  pixelHeight: number,
  channels: 3 | 4,
): Promise<Uint8Array<ArrayBuffer>[]> {
  const bandHeight = bandHeightFor(pixelWidth);
  const rows = new DeflatedRows(pixelWidth, channels);
  try {
    const canvas = new TileCanvas(
      Math.min(TILE_SIDE, pixelWidth),
      Math.min(bandHeight, pixelHeight),
      Boolean(drawing.background),
    );
    for (const band of tileBands(pixelWidth, pixelHeight, TILE_SIDE, bandHeight)) {
      await rows.push(bandPixels(canvas, drawing, band, pixelWidth), band[0].height);
      await nextTask();
    }
    return await rows.finish();
  } catch (reason) {
    rows.abort(reason);
    throw reason;
  }
}

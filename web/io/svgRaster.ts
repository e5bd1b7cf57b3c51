import { t } from '../i18n';
import { pngBlob } from './pngFile';
import { planRaster, type RasterPlan } from './rasterPlan';
import { contextOf, deflateRaster, type PictureDrawing } from './tiledRaster';

// Browser-only: the picture is drawn by the platform's own SVG renderer through an image element.

/** The svg element's own size: the first width and height attributes whose values are whole numbers. */
export function svgPixelSize(svg: string): { width?: number; height?: number } {
  const width = /(?<![\w-])width="(\d+)"/.exec(svg);
  const height = /(?<![\w-])height="(\d+)"/.exec(svg);
  return { width: width ? Number(width[1]) : undefined, height: height ? Number(height[1]) : undefined };
}

async function withSvgImage<T>(svg: string, draw: (image: HTMLImageElement) => Promise<T> | T): Promise<T> {
  const url = URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml;charset=utf-8' }));
  try {
    const image = await new Promise<HTMLImageElement>((resolve, reject) => {
      const element = new Image();
      element.onload = () => resolve(element);
      element.onerror = () => reject(new Error(t('io.svgLoadFailed')));
      element.src = url;
    });
    return await draw(image);
  } finally {
    URL.revokeObjectURL(url);
  }
}

/** The wanted scale where the raster has its wanted size; otherwise the raster's own stretch of the picture. */
function drawingFor(
  image: HTMLImageElement,
  picture: { width: number; height: number },
  plan: RasterPlan,
  wanted: { scale: number; width: number; height: number },
): PictureDrawing {
  const exact = plan.pixelWidth === wanted.width && plan.pixelHeight === wanted.height;
  return {
    image,
    ...picture,
    scaleX: exact ? wanted.scale : plan.pixelWidth / picture.width,
    scaleY: exact ? wanted.scale : plan.pixelHeight / picture.height,
  };
}

/** The engine's own encoder over one canvas; null when the engine cannot make that canvas after all. */
function oneCanvasPng(drawing: PictureDrawing, plan: RasterPlan): Promise<Blob | null> {
  const canvas = document.createElement('canvas');
  canvas.width = plan.pixelWidth;
  canvas.height = plan.pixelHeight;
  const context = canvas.getContext('2d');
  if (!context) return Promise.resolve(null);
  context.scale(drawing.scaleX, drawing.scaleY);
  context.drawImage(drawing.image, 0, 0, drawing.width, drawing.height);
  return new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
}

/**
 * The SVG's own background rect gives the colour: the canvas is not filled first. A picture too large for one
 * canvas at `scale` is drawn at the largest scale one canvas holds, or in tiles at the legible scale.
 */
export function rasterizeSvgToPng(svg: string, scale = 2): Promise<Blob> {
  const size = svgPixelSize(svg);
  return withSvgImage(svg, async (image) => {
    const picture = { width: size.width ?? image.naturalWidth, height: size.height ?? image.naturalHeight };
    if (!picture.width || !picture.height) throw new Error(t('io.svgMissingDimensions'));
    const wanted = {
      scale,
      width: Math.floor(picture.width * scale),
      height: Math.floor(picture.height * scale),
    };
    const plan = planRaster(picture, wanted);
    const drawing = drawingFor(image, picture, plan, wanted);
    const blob = plan.tiled ? null : await oneCanvasPng(drawing, plan);
    if (blob) return blob;
    const rows = await deflateRaster(drawing, plan.pixelWidth, plan.pixelHeight, 4);
    return pngBlob(plan.pixelWidth, plan.pixelHeight, 4, rows);
  });
}

export interface RasterImage {
  /** A PNG data URL. */
  dataUrl: string;
  /** The picture's size in pixels, before the pixel ratio. */
  width: number;
  height: number;
}

/** Unlike the PNG export, the raster is filled with the background before the picture is drawn. */
export async function rasterizeSvgToDataUrl(
  svg: string,
  pixelRatio: number,
  background: string,
): Promise<RasterImage> {
  const { width, height } = svgPixelSize(svg);
  if (!width || !height) throw new Error(t('io.svgMissingDimensions'));
  return withSvgImage(svg, (image) => {
    const canvas = document.createElement('canvas');
    canvas.width = Math.max(1, Math.round(width * pixelRatio));
    canvas.height = Math.max(1, Math.round(height * pixelRatio));
    const context = contextOf(canvas);
    context.fillStyle = background;
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.scale(pixelRatio, pixelRatio);
    context.drawImage(image, 0, 0, width, height);
    return { dataUrl: canvas.toDataURL('image/png'), width, height };
  });
}

/** An opaque raster as a PDF image takes it: RGB rows with their PNG filter bytes, deflated. */
export interface DeflatedRaster {
  /** The picture's size in pixels, before the pixel ratio. */
  width: number;
  height: number;
  pixelWidth: number;
  pixelHeight: number;
  rows: Uint8Array<ArrayBuffer>[];
}

/**
 * The raster of `rasterizeSvgToDataUrl` without the PNG file around it, which the PDF writer would only decode
 * again; a picture too large for one canvas gets the PNG export's smaller scale.
 */
export async function rasterizeSvgToDeflatedRgb(
  svg: string,
  pixelRatio: number,
  background: string,
): Promise<DeflatedRaster> {
  const { width, height } = svgPixelSize(svg);
  if (!width || !height) throw new Error(t('io.svgMissingDimensions'));
  return withSvgImage(svg, async (image) => {
    const picture = { width, height };
    const wanted = {
      scale: pixelRatio,
      width: Math.max(1, Math.round(width * pixelRatio)),
      height: Math.max(1, Math.round(height * pixelRatio)),
    };
    const plan = planRaster(picture, wanted);
    const drawing = { ...drawingFor(image, picture, plan, wanted), background };
    const rows = await deflateRaster(drawing, plan.pixelWidth, plan.pixelHeight, 3);
    return { width, height, pixelWidth: plan.pixelWidth, pixelHeight: plan.pixelHeight, rows };
  });
}

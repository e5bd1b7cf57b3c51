import { t } from '../i18n';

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

function contextOf(canvas: HTMLCanvasElement): CanvasRenderingContext2D {
  const context = canvas.getContext('2d');
  if (!context) throw new Error(t('io.canvasContextFailed'));
  return context;
}

/** The SVG's own background rect gives the colour: the canvas is not filled first. */
export function rasterizeSvgToPng(svg: string, scale = 2): Promise<Blob> {
  const size = svgPixelSize(svg);
  return withSvgImage(svg, (image) => {
    const width = size.width ?? image.naturalWidth;
    const height = size.height ?? image.naturalHeight;
    const canvas = document.createElement('canvas');
    canvas.width = width * scale;
    canvas.height = height * scale;
    const context = contextOf(canvas);
    context.scale(scale, scale);
    context.drawImage(image, 0, 0, width, height);
    return new Promise<Blob>((resolve, reject) => {
      canvas.toBlob((blob) => (blob ? resolve(blob) : reject(new Error('toBlob failed'))), 'image/png');
    });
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

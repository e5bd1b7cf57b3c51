import { jsPDF } from 'jspdf';
import type { LayoutResult } from '../layout';
import type { MapDocument } from '../model/types';
import { exportSvg } from './svgExport';
import { rasterizeSvgToDataUrl } from './svgRaster';

/** A picture pixel counts as a CSS pixel, 96 to the inch. */
export const MM_PER_PX = 25.4 / 96;

export interface PdfExportOptions {
  /** The one page mode: a single page of exactly the picture's size. */
  pageMode: 'fit';
  /** Raster pixels per picture pixel. */
  pixelRatio: number;
  background: string;
}

export const DEFAULT_PDF_OPTIONS: PdfExportOptions = {
  pageMode: 'fit',
  pixelRatio: 2,
  background: '#FFFFFF',
};

export interface PdfPage {
  width: number;
  height: number;
  orientation: 'landscape' | 'portrait';
}

/** The page in millimetres; the orientation agrees with the sides, or the writer would swap them. */
export function pdfPageFor(pictureWidth: number, pictureHeight: number): PdfPage {
  const width = Math.max(1, pictureWidth * MM_PER_PX);
  const height = Math.max(1, pictureHeight * MM_PER_PX);
  return { width, height, orientation: width >= height ? 'landscape' : 'portrait' };
}

/** One page of the picture's size carrying the PNG over all of it. */
export function pdfWithPicture(pngDataUrl: string, pictureWidth: number, pictureHeight: number): jsPDF {
  const page = pdfPageFor(pictureWidth, pictureHeight);
  const pdf = new jsPDF({
    unit: 'mm',
    format: [page.width, page.height],
    orientation: page.orientation,
    compress: true,
  });
  pdf.addImage(pngDataUrl, 'PNG', 0, 0, page.width, page.height, undefined, 'FAST');
  return pdf;
}

/** Browser-only: the map drawn as the SVG export, rasterised, on one PDF page. */
export async function exportPdf(
  doc: MapDocument,
  layout: LayoutResult,
  options: Partial<PdfExportOptions> = {},
): Promise<Blob> {
  const { pixelRatio, background } = { ...DEFAULT_PDF_OPTIONS, ...options };
  const svg = exportSvg(doc, layout, { background });
  const raster = await rasterizeSvgToDataUrl(svg, pixelRatio, background);
  return pdfWithPicture(raster.dataUrl, raster.width, raster.height).output('blob');
}

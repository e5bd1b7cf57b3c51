import { jsPDF } from 'jspdf';
import type { LayoutResult } from '../layout';
import type { MapDocument } from '../model/types';
import { exportSvg } from './svgExport';
import { rasterizeSvgToDeflatedRgb, type DeflatedRaster } from './svgRaster';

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

// The writer takes a PNG only to decode it and compress its pixels again, which took most of an export's
// time. Rows already deflated reach the file as they are, through the writer's own image hook: its images
// arrive as bytes, so the size travels beside them.
const DEFLATED_RGB = 'DEFLATEDRGB';
const rastersByBytes = new WeakMap<Uint8Array, DeflatedRaster>();

interface WriterImage {
  data: string;
  width: number;
  height: number;
  colorSpace: string;
  bitsPerComponent: number;
  filter: string;
  decodeParameters: string;
  index: number;
  alias: string;
}

(jsPDF.API as unknown as Record<string, unknown>)[`process${DEFLATED_RGB}`] = (
  bytes: Uint8Array,
  index: number,
  alias: string,
): WriterImage => {
  const raster = rastersByBytes.get(bytes);
  if (!raster) throw new Error('unknown raster');
  return {
    data: binaryString(bytes),
    width: raster.pixelWidth,
    height: raster.pixelHeight,
    colorSpace: 'DeviceRGB',
    bitsPerComponent: 8,
    filter: 'FlateDecode',
    decodeParameters: `/Predictor 15 /Colors 3 /BitsPerComponent 8 /Columns ${raster.pixelWidth}`,
    index,
    alias,
  };
};

/** The writer keeps file bytes as a string of char codes 0 to 255. */
function binaryString(bytes: Uint8Array): string {
  const parts: string[] = [];
  for (let at = 0; at < bytes.length; at += 8192) {
    parts.push(String.fromCharCode(...bytes.subarray(at, at + 8192)));
  }
  return parts.join('');
}

function joined(pieces: readonly Uint8Array[]): Uint8Array {
  const bytes = new Uint8Array(pieces.reduce((sum, piece) => sum + piece.length, 0));
  let at = 0;
  for (const piece of pieces) {
    bytes.set(piece, at);
    at += piece.length;
  }
  return bytes;
}

/** A page side may be at most 14,400 units; the writer would cut a larger page down and the picture with it. */
const MAX_PAGE_UNITS = 14_400;
const POINTS_PER_MM = 72 / 25.4;

/**
 * How many points one unit of the page counts (PDF's UserUnit): 1, or for a page larger than the units allow,
 * the least whole number that brings it within them at its own size.
 */
export function pageUserUnit(page: PdfPage): number {
  return Math.max(1, Math.ceil((Math.max(page.width, page.height) * POINTS_PER_MM) / MAX_PAGE_UNITS));
}

/** One page of the picture's size carrying the raster over all of it. */
export function pdfWithRaster(raster: DeflatedRaster): jsPDF {
  const page = pdfPageFor(raster.width, raster.height);
  const userUnit = pageUserUnit(page);
  const [width, height] = [page.width / userUnit, page.height / userUnit];
  const pdf = new jsPDF({
    unit: 'mm',
    format: [width, height],
    orientation: page.orientation,
    compress: true,
    userUnit,
  });
  const bytes = joined(raster.rows);
  rastersByBytes.set(bytes, raster);
  pdf.addImage(bytes, DEFLATED_RGB, 0, 0, width, height, 'map');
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
  const raster = await rasterizeSvgToDeflatedRgb(svg, pixelRatio, background);
  return pdfWithRaster(raster).output('blob');
}

import { exportMarkdown } from './markdownExport';
import { exportOpml } from './opmlExport';
import { exportPdf } from './pdfExport';
import type { DocumentExporters } from './seams';
import { exportSvg } from './svgExport';
import { rasterizeSvgToPng } from './svgRaster';

/** The writers the document flows call; PNG and PDF need the browser's canvas. */
export function createExporters(): DocumentExporters {
  return { exportMarkdown, exportOpml, exportSvg, rasterizeSvgToPng, exportPdf };
}

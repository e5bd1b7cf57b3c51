import { exportMarkdown } from './markdownExport';
import { exportOpml } from './opmlExport';
import type { DocumentExporters } from './seams';
import { exportSvg } from './svgExport';
import { rasterizeSvgToPng } from './svgRaster';

/** The writers the document flows call; PNG and PDF need the browser's canvas. */
export function createExporters(): DocumentExporters {
  return {
    exportMarkdown,
    exportOpml,
    exportSvg,
    rasterizeSvgToPng,
    // The PDF library is large and rarely needed: it loads with the first PDF export, not with the page.
    exportPdf: async (doc, layout, options) => (await import('./pdfExport')).exportPdf(doc, layout, options),
  };
}

export { importers } from './importers';
export { createExporters } from './exporters';
export type { DocumentExporters, DocumentImporters } from './seams';
export { exportMarkdown } from './markdownExport';
export { importMarkdown, MARKDOWN_FALLBACK_TITLE } from './markdownImport';
export { buildDocumentFromOutline, type OutlineEntry } from './outlineDocument';
export { splitIcon, splitTaskBox } from './taskAndIcon';
export { exportOpml } from './opmlExport';
export { importOpml } from './opmlImport';
export { importXmind } from './xmindImport';
export { importXmindJson, addXmindJsonTopic } from './xmindJson';
export { importXmindXml, addXmindXmlTopic } from './xmindXml';
export { exportSvg, DEFAULT_SVG_OPTIONS, type SvgExportOptions } from './svgExport';
export {
  rasterizeSvgToPng,
  rasterizeSvgToDataUrl,
  rasterizeSvgToDeflatedRgb,
  type DeflatedRaster,
  type RasterImage,
} from './svgRaster';
export { exportPdf, pdfPageFor, MM_PER_PX, DEFAULT_PDF_OPTIONS, type PdfExportOptions } from './pdfExport';
export { escapeXml } from './xmlText';

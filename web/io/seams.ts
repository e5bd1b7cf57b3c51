import type { LayoutResult } from '../layout';
import type { MapDocument } from '../model/types';

// The document flows take these through their import and export seams; written here as the shapes the
// flows call, since the flows live above this folder.

export interface DocumentImporters {
  importMarkdown(text: string): MapDocument;
  importOpml(text: string): MapDocument;
  importXmind(bytes: ArrayBuffer): MapDocument;
}

export interface DocumentExporters {
  exportMarkdown(doc: MapDocument): string;
  exportOpml(doc: MapDocument): string;
  exportSvg(doc: MapDocument, layout: LayoutResult, options: { background: string }): string;
  rasterizeSvgToPng(svg: string, scale: number): Promise<Blob>;
  exportPdf(
    doc: MapDocument,
    layout: LayoutResult,
    options: { background: string; pageMode: 'fit' },
  ): Promise<Blob>;
}

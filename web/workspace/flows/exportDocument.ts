import { suggestedFileName } from '../../storage/files/suggestedFileName';
import type { MessageKey } from '../../i18n';
import { errorMessage, type ExportKind, type ExportSource, type FlowDependencies } from './flowDependencies';
import { beginExport } from './exportProgress';

export const LIGHT_EXPORT_BACKGROUND = '#FAFAF7';
export const DARK_EXPORT_BACKGROUND = '#18181B';
export const PDF_BACKGROUND = '#FFFFFF';

// Markdown, OPML and SVG have no message of their own; a silent failure would look like a written file.
const FAILURE_MESSAGE: Readonly<Record<ExportKind, MessageKey>> = {
  markdown: 'canvas.saveFailed',
  opml: 'canvas.saveFailed',
  svg: 'canvas.saveFailed',
  png: 'canvas.pngExportFailed',
  pdf: 'canvas.pdfExportFailed',
};

/**
 * Writes the active document out; nothing is recorded and the dirty flag stays as it is. The progress sign
 * shows from the start until the file is written or the failure shown.
 */
export async function exportDocument<Layout>(
  deps: FlowDependencies<Layout>,
  kind: ExportKind,
  { doc, layout }: ExportSource<Layout>,
): Promise<void> {
  const name = (extension: string) => suggestedFileName(doc.title, extension);
  const background = deps.isDarkTheme() ? DARK_EXPORT_BACKGROUND : LIGHT_EXPORT_BACKGROUND;
  const end = beginExport(deps.exportProgress, kind);
  try {
    // The picture of a large map holds the page for seconds: the sign is drawn first.
    await new Promise<void>((resolve) => deps.afterDrawing(resolve));
    const exporters = deps.exporters;
    if (!exporters) throw new Error(`no ${kind} exporter`);
    switch (kind) {
      case 'markdown':
        await deps.files.saveTextFile(name('md'), exporters.exportMarkdown(doc), 'text/markdown');
        break;
      case 'opml':
        await deps.files.saveTextFile(name('opml'), exporters.exportOpml(doc), 'text/xml');
        break;
      case 'svg':
        await deps.files.saveTextFile(
          name('svg'),
          exporters.exportSvg(doc, layout, { background }),
          'image/svg+xml',
        );
        break;
      case 'png': {
        const svg = exporters.exportSvg(doc, layout, { background });
        await deps.files.saveBinaryFile(name('png'), await exporters.rasterizeSvgToPng(svg, 2));
        break;
      }
      case 'pdf': {
        const pdf = await exporters.exportPdf(doc, layout, { background: PDF_BACKGROUND, pageMode: 'fit' });
        await deps.files.saveBinaryFile(name('pdf'), pdf);
        break;
      }
    }
  } catch (reason) {
    end();
    deps.alert(deps.t(FAILURE_MESSAGE[kind], { error: errorMessage(reason) }));
  } finally {
    end();
  }
}

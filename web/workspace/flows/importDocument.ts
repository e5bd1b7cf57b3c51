import type { MapDocument } from '../../model/types';
import { errorMessage, type FlowDependencies, type ImportFormat, type ImportSeam } from './flowDependencies';
import { showOpenedDocument } from './showOpenedDocument';

export const IMPORT_ACCEPT: Readonly<Record<ImportFormat, string>> = {
  markdown: '.md,.markdown,text/markdown',
  opml: '.opml,.xml,application/xml',
  xmind: '.xmind,application/vnd.xmind.workbook,application/zip',
};

const FORMAT_NAME: Readonly<Record<ImportFormat, string>> = {
  markdown: 'Markdown',
  opml: 'OPML',
  xmind: 'XMind',
};

async function readAndConvert(
  deps: FlowDependencies,
  importers: ImportSeam,
  format: ImportFormat,
): Promise<{ name: string; doc: MapDocument } | null> {
  if (format === 'xmind') {
    const file = await deps.files.openBinaryFile(IMPORT_ACCEPT.xmind);
    return file && { name: file.name, doc: importers.importXmind(file.buffer) };
  }
  const file = await deps.files.openTextFile(IMPORT_ACCEPT[format]);
  if (!file) return null;
  const doc = format === 'markdown' ? importers.importMarkdown(file.text) : importers.importOpml(file.text);
  return { name: file.name, doc };
}

/** A failing later step keeps the tab already opened. */
export async function importDocument(deps: FlowDependencies, format: ImportFormat): Promise<void> {
  try {
    if (!deps.importers) throw new Error(`no ${FORMAT_NAME[format]} importer`);
    const imported = await readAndConvert(deps, deps.importers, format);
    if (!imported) return;
    // The map is drawn hidden until its pictures' copies are made, so it appears with them.
    await deps.preparePictures(imported.doc);
    showOpenedDocument(deps, imported.doc, imported.name);
  } catch (reason) {
    deps.alert(deps.t('canvas.importFailed', { format: FORMAT_NAME[format], error: errorMessage(reason) }));
  }
}

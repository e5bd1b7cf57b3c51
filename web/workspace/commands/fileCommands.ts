// Commands of documents and tabs: new, open, save, close and the exports.
import type { Command, PaletteGroup } from '../../canvas/editor/command';
import type { Editor, ExportKind } from '../../canvas/editor/editor';
import type { MessageKey } from '../../i18n';

const newDocument = (editor: Editor) => editor.flows.newDocumentTab();

export const newTabCommand: Command = {
  id: 'new-tab',
  title: 'shortcuts.newTab',
  keys: [{ key: 't', ctrl: true, alt: true }],
  // Not behind a dialog: what the dialog shows would silently become the new map.
  scope: 'outsideDialogs',
  run: newDocument,
  help: { group: 'file', order: 2 },
};

export const closeTabCommand: Command = {
  id: 'close-tab',
  title: 'shortcuts.closeTab',
  hint: 'shortcuts.closeTabHint',
  keys: [{ key: 'w', ctrl: true, alt: true }],
  scope: 'outsideDialogs',
  // Held down, it would close the next tab and the one after that.
  repeats: false,
  run: (editor) => editor.flows.closeActiveTab(),
  help: { group: 'file', order: 3 },
};

export const saveCommand: Command = {
  id: 'save',
  title: 'cmd.save',
  keys: [{ key: 's', ctrl: true }],
  scope: 'map',
  run: (editor) => void editor.flows.saveDocument(),
  palette: { group: 'file', order: 3 },
  help: { group: 'file', order: 5, label: 'shortcuts.save' },
};

export const openCommand: Command = {
  id: 'open',
  title: 'cmd.openFile',
  keys: [{ key: 'o', ctrl: true }],
  scope: 'map',
  run: (editor) => void editor.flows.openDocumentFromDisk(),
  palette: { group: 'file', order: 2 },
  help: { group: 'file', order: 4, label: 'shortcuts.openFile' },
};

export const newCommand: Command = {
  id: 'new',
  title: 'cmd.newDoc',
  keys: [{ key: 'n', ctrl: true }],
  scope: 'map',
  run: newDocument,
  palette: { group: 'file', order: 1 },
  help: { group: 'file', order: 1, label: 'shortcuts.newDocTab' },
};

function exportCommand(id: string, kind: ExportKind, title: MessageKey, order: number): Command {
  const group: PaletteGroup = 'file';
  return { id, title, run: (editor) => void editor.flows.exportDocument(kind), palette: { group, order } };
}

/** The palette is the only place an export starts from. */
export const exportCommands: readonly Command[] = [
  exportCommand('export-png', 'png', 'cmd.exportPng', 4),
  exportCommand('export-svg', 'svg', 'cmd.exportSvg', 5),
  exportCommand('export-pdf', 'pdf', 'cmd.exportPdf', 6),
  exportCommand('export-md', 'markdown', 'cmd.exportMarkdown', 7),
  exportCommand('export-opml', 'opml', 'cmd.exportOpml', 8),
];

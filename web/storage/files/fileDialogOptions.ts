// The options the page gives the shell's dialogs, and the names it reads back from a chosen path.
import type { OpenDialogOptions, SaveDialogOptions } from '../shell/dialog';

/** The extensions of a browser accept string, MIME types left out, order kept. */
export function acceptToExtensions(accept: string): string[] {
  return accept
    .split(',')
    .map((item) => item.trim())
    .map((item) => (item.startsWith('.') ? item.slice(1) : item))
    .filter((item) => item !== '' && !item.includes('/'));
}

/**
 * Every caller, importers included, sees one filter named "Documents". The file of the current document, when
 * it has one, is the default path, so that the dialog starts in its folder.
 */
export function openDialogOptions(accept: string, documentPath?: string): OpenDialogOptions {
  const options = {
    multiple: false,
    filters: [{ name: 'Documents', extensions: acceptToExtensions(accept) }],
  };
  return documentPath === undefined ? options : { ...options, defaultPath: documentPath };
}

/**
 * The filter is named after the extension, so exports read MD, OPML, SVG, PNG and PDF. The suggested name is
 * placed in the folder of the current document's file, when it has one.
 */
export function saveDialogOptions(fileName: string, documentPath?: string): SaveDialogOptions {
  const dot = fileName.lastIndexOf('.');
  const extension = dot < 0 ? fileName : fileName.slice(dot + 1);
  return {
    defaultPath: documentPath === undefined ? fileName : inFolderOf(documentPath, fileName),
    filters: [{ name: extension.toUpperCase(), extensions: [extension] }],
  };
}

/** `fileName` in the folder that holds `path`. */
export function inFolderOf(path: string, fileName: string): string {
  const cut = Math.max(path.lastIndexOf('\\'), path.lastIndexOf('/'));
  return path.slice(0, cut + 1) + fileName;
}

/** The part after the last separator of either kind; a path ending in one names no file. */
export function fileNameFromPath(path: string): string {
  const cut = Math.max(path.lastIndexOf('\\'), path.lastIndexOf('/'));
  const name = path.slice(cut + 1);
  return name === '' ? 'file' : name;
}

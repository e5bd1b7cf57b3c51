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

/** Every caller, importers included, sees one filter named "Documents". */
export function openDialogOptions(accept: string): OpenDialogOptions {
  return { multiple: false, filters: [{ name: 'Documents', extensions: acceptToExtensions(accept) }] };
}

/** The filter is named after the extension, so exports read MD, OPML, SVG, PNG and PDF. */
export function saveDialogOptions(fileName: string): SaveDialogOptions {
  const dot = fileName.lastIndexOf('.');
  const extension = dot < 0 ? fileName : fileName.slice(dot + 1);
  return { defaultPath: fileName, filters: [{ name: extension.toUpperCase(), extensions: [extension] }] };
}

/** The part after the last separator of either kind; a path ending in one names no file. */
export function fileNameFromPath(path: string): string {
  const cut = Math.max(path.lastIndexOf('\\'), path.lastIndexOf('/'));
  const name = path.slice(cut + 1);
  return name === '' ? 'file' : name;
}

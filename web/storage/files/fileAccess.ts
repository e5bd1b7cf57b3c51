// The four functions through which every document, import and export file passes.
import { browserDownload, pickBrowserFile } from './browserFiles';
import { asError, decodeUtf8 } from './decodeText';
import { fileNameFromPath, openDialogOptions, saveDialogOptions } from './fileDialogOptions';
import { isDesktopShell, loadShellFileServices } from './shellEnvironment';

export interface OpenedTextFile {
  name: string;
  text: string;
}

export interface OpenedBinaryFile {
  name: string;
  buffer: ArrayBuffer;
}

export const DOCUMENT_ACCEPT = '.qvplan,application/json';

export async function openTextFile(accept: string = DOCUMENT_ACCEPT): Promise<OpenedTextFile | null> {
  if (isDesktopShell()) {
    const shell = await loadShellFileServices();
    const path = await shell.open(openDialogOptions(accept));
    if (path === null) return null;
    return { name: fileNameFromPath(path), text: await shell.readTextFile(path) };
  }
  const file = await pickBrowserFile(accept);
  if (!file) return null;
  return { name: file.name, text: decodeUtf8(new Uint8Array(await readBrowserFile(file))) };
}

export async function openBinaryFile(accept: string): Promise<OpenedBinaryFile | null> {
  if (isDesktopShell()) {
    const shell = await loadShellFileServices();
    const path = await shell.open(openDialogOptions(accept));
    if (path === null) return null;
    const bytes = await shell.readFile(path);
    return { name: fileNameFromPath(path), buffer: ownBuffer(bytes) };
  }
  const file = await pickBrowserFile(accept);
  if (!file) return null;
  return { name: file.name, buffer: await readBrowserFile(file) };
}

/** True when the file was written (in a browser: the download started), false when the user cancelled. */
export async function saveTextFile(
  fileName: string,
  text: string,
  mimeType = 'text/plain',
): Promise<boolean> {
  if (isDesktopShell()) {
    const shell = await loadShellFileServices();
    const path = await shell.save(saveDialogOptions(fileName));
    if (path === null) return false;
    await shell.writeTextFile(path, text);
    return true;
  }
  browserDownload(fileName, new Blob([text], { type: `${mimeType};charset=utf-8` }));
  return true;
}

export async function saveBinaryFile(fileName: string, blob: Blob): Promise<boolean> {
  if (isDesktopShell()) {
    const shell = await loadShellFileServices();
    const path = await shell.save(saveDialogOptions(fileName));
    if (path === null) return false;
    await shell.writeFile(path, new Uint8Array(await blob.arrayBuffer()));
    return true;
  }
  browserDownload(fileName, blob);
  return true;
}

async function readBrowserFile(file: File): Promise<ArrayBuffer> {
  try {
    return await file.arrayBuffer();
  } catch (reason) {
    throw asError(reason);
  }
}

function ownBuffer(bytes: Uint8Array): ArrayBuffer {
  if (
    bytes.byteOffset === 0 &&
    bytes.byteLength === bytes.buffer.byteLength &&
    bytes.buffer instanceof ArrayBuffer
  )
    return bytes.buffer;
  return bytes.slice().buffer;
}

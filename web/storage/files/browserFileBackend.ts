// Outside the shell: a detached file input to open, a download link to save.
import { asError, decodeUtf8 } from './decodeText';
import { DOCUMENT_ACCEPT, type FileBackend } from './fileBackend';

/** Resolves with the chosen file, or null when the picker reports that it was closed without one. */
export function pickBrowserFile(accept: string): Promise<File | null> {
  return new Promise((resolve) => {
    const input = document.createElement('input');
    input.type = 'file';
    input.accept = accept;
    input.addEventListener('change', () => resolve(input.files?.[0] ?? null), { once: true });
    // Not every platform reports a closed picker; where none does, the promise never settles.
    input.addEventListener('cancel', () => resolve(null), { once: true });
    input.click();
  });
}

export const DOWNLOAD_CLEANUP_MS = 100;

function browserDownload(fileName: string, blob: Blob): void {
  const url = URL.createObjectURL(blob);
  const anchor = document.createElement('a');
  anchor.href = url;
  anchor.download = fileName;
  document.body.appendChild(anchor);
  anchor.click();
  setTimeout(() => {
    anchor.remove();
    URL.revokeObjectURL(url);
  }, DOWNLOAD_CLEANUP_MS);
}

async function readBrowserFile(file: File): Promise<ArrayBuffer> {
  try {
    return await file.arrayBuffer();
  } catch (reason) {
    throw asError(reason);
  }
}

export const browserFileBackend: FileBackend = {
  async openTextFile(accept = DOCUMENT_ACCEPT) {
    const file = await pickBrowserFile(accept);
    if (!file) return null;
    return { name: file.name, text: decodeUtf8(new Uint8Array(await readBrowserFile(file))) };
  },
  async openBinaryFile(accept) {
    const file = await pickBrowserFile(accept);
    if (!file) return null;
    return { name: file.name, buffer: await readBrowserFile(file) };
  },
  async saveTextFile(fileName, text, mimeType = 'text/plain') {
    browserDownload(fileName, new Blob([text], { type: `${mimeType};charset=utf-8` }));
    return true;
  },
  async saveBinaryFile(fileName, blob) {
    browserDownload(fileName, blob);
    return true;
  },
  // A browser gives the page no folders: its file chooser decides where it starts.
  documentOpened: () => undefined,
};

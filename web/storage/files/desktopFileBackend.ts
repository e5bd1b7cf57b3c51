// Inside the desktop program: its native dialogs, then its file commands on the chosen path.
import { open, save } from '../shell/dialog';
import { readFile, readTextFile, writeFile, writeTextFile } from '../shell/fs';
import { asError } from './decodeText';
import { DOCUMENT_ACCEPT, type FileBackend } from './fileBackend';
import { fileNameFromPath, openDialogOptions, saveDialogOptions } from './fileDialogOptions';

/** The bridge rejects with a bare text; callers show `error.message`. */
async function bridged<T>(call: () => Promise<T>): Promise<T> {
  try {
    return await call();
  } catch (reason) {
    throw asError(reason);
  }
}

const pathOrNull = (value: unknown): string | null =>
  typeof value === 'string' && value !== '' ? value : null;

const openPath = async (accept: string) => pathOrNull(await bridged(() => open(openDialogOptions(accept))));
const savePath = async (fileName: string) =>
  pathOrNull(await bridged(() => save(saveDialogOptions(fileName))));

/** The bytes as an ArrayBuffer of their own, not a view into a larger one. */
function ownBuffer(bytes: Uint8Array): ArrayBuffer {
  if (
    bytes.byteOffset === 0 &&
    bytes.byteLength === bytes.buffer.byteLength &&
    bytes.buffer instanceof ArrayBuffer
  )
    return bytes.buffer;
  return bytes.slice().buffer;
}

export const desktopFileBackend: FileBackend = {
  async openTextFile(accept = DOCUMENT_ACCEPT) {
    const path = await openPath(accept);
    if (path === null) return null;
    // The binding decodes UTF-8, dropping a leading byte-order mark and replacing malformed bytes.
    return { name: fileNameFromPath(path), text: await bridged(() => readTextFile(path)) };
  },
  async openBinaryFile(accept) {
    const path = await openPath(accept);
    if (path === null) return null;
    return { name: fileNameFromPath(path), buffer: ownBuffer(await bridged(() => readFile(path))) };
  },
  async saveTextFile(fileName, text) {
    const path = await savePath(fileName);
    if (path === null) return false;
    await bridged(() => writeTextFile(path, text));
    return true;
  },
  async saveBinaryFile(fileName, blob) {
    const path = await savePath(fileName);
    if (path === null) return false;
    const bytes = new Uint8Array(await blob.arrayBuffer());
    await bridged(() => writeFile(path, bytes));
    return true;
  },
};

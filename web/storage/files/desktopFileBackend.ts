// Inside the desktop program: its native dialogs, then its file commands on the chosen path.
import type { DocStore } from '../../model';
import { open, save } from '../shell/dialog';
import { readFile, readTextFile, writeFile, writeTextFile } from '../shell/fs';
import { asError } from './decodeText';
import { documentPaths } from './documentPaths';
import { DOCUMENT_ACCEPT, type FileBackend, type OpenedTextFile } from './fileBackend';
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

const isDocumentName = (fileName: string) => fileName.toLowerCase().endsWith('.qvplan');

/** The dialogs start in the folder of the file of `store`'s active document, when it has one. */
export function desktopFileBackendFor(store: DocStore): FileBackend {
  const documents = documentPaths(store);
  // The path of each document file this backend read, until the open flow says which document it became.
  const readFrom = new WeakMap<OpenedTextFile, string>();
  const openPath = async (accept: string) =>
    pathOrNull(await bridged(() => open(openDialogOptions(accept, documents.activePath()))));
  const savePath = async (fileName: string) =>
    pathOrNull(await bridged(() => save(saveDialogOptions(fileName, documents.activePath()))));
  // The save flow asks for the active document; the dialog may end after another tab became active.
  const saved = async (fileName: string, write: (path: string) => Promise<void>): Promise<boolean> => {
    const docId = documents.activeId();
    const path = await savePath(fileName);
    if (path === null) return false;
    await write(path);
    if (isDocumentName(fileName)) documents.remember(docId, path);
    return true;
  };

  return {
    async openTextFile(accept = DOCUMENT_ACCEPT) {
      const path = await openPath(accept);
      if (path === null) return null;
      // The binding decodes UTF-8, dropping a leading byte-order mark and replacing malformed bytes.
      const text = await bridged(() => readTextFile(path));
      const opened = { name: fileNameFromPath(path), text };
      if (accept === DOCUMENT_ACCEPT) readFrom.set(opened, path);
      return opened;
    },
    async openBinaryFile(accept) {
      const path = await openPath(accept);
      if (path === null) return null;
      return { name: fileNameFromPath(path), buffer: ownBuffer(await bridged(() => readFile(path))) };
    },
    saveTextFile: (fileName, text) => saved(fileName, (path) => bridged(() => writeTextFile(path, text))),
    saveBinaryFile: (fileName, blob) =>
      saved(fileName, async (path) => {
        const bytes = new Uint8Array(await blob.arrayBuffer());
        await bridged(() => writeFile(path, bytes));
      }),
    documentOpened(docId, file) {
      const path = readFrom.get(file);
      if (path !== undefined) documents.remember(docId, path);
    },
  };
}

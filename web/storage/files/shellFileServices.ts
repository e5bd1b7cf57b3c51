// What the file functions need of the shell: its two dialogs and four file commands, over the shell's bindings.
import { open, save } from '../shell/dialog';
import { readFile, readTextFile, writeFile, writeTextFile } from '../shell/fs';
import { asError } from './decodeText';
import type { OpenDialogOptions, SaveDialogOptions } from './fileDialogOptions';

export interface ShellFileServices {
  /** Resolves to the chosen path, or null when the user cancelled. */
  open(options: OpenDialogOptions): Promise<string | null>;
  save(options: SaveDialogOptions): Promise<string | null>;
  readFile(path: string): Promise<Uint8Array>;
  readTextFile(path: string): Promise<string>;
  writeFile(path: string, bytes: Uint8Array): Promise<void>;
  writeTextFile(path: string, text: string): Promise<void>;
}

/** The bridge rejects with a bare text; callers show `error.message`. */
async function wrapped<T>(call: Promise<T>): Promise<T> {
  try {
    return await call;
  } catch (reason) {
    throw asError(reason);
  }
}

const pathOrNull = (value: unknown): string | null =>
  typeof value === 'string' && value !== '' ? value : null;

export const bridgeFileServices: ShellFileServices = {
  open: async (options) => pathOrNull(await wrapped(open(options))),
  save: async (options) => pathOrNull(await wrapped(save(options))),
  readFile: (path) => wrapped(readFile(path)),
  // The binding decodes UTF-8, dropping a leading byte-order mark and replacing malformed bytes.
  readTextFile: (path) => wrapped(readTextFile(path)),
  writeFile: (path, bytes) => wrapped(writeFile(path, bytes)),
  writeTextFile: (path, text) => wrapped(writeTextFile(path, text)),
};

// What the file functions need of the shell: its two dialogs and four file commands.
import { asError, decodeUtf8, toBytes } from './decodeText';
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

interface ShellBridge {
  invoke(command: string, args?: unknown, options?: { headers?: Record<string, string> }): Promise<unknown>;
}

function bridge(): ShellBridge {
  const internals = (window as unknown as { __SHELL_INTERNALS__?: ShellBridge }).__SHELL_INTERNALS__;
  if (!internals) throw new Error('shell bridge missing');
  return internals;
}

async function call(command: string, args?: unknown, headers?: Record<string, string>): Promise<unknown> {
  try {
    return await bridge().invoke(command, args, headers ? { headers } : undefined);
  } catch (reason) {
    throw asError(reason);
  }
}

function pathOrNull(value: unknown): string | null {
  return typeof value === 'string' && value !== '' ? value : null;
}

/** Every character outside A-Z a-z 0-9 - _ . ! ~ * ' ( ) encoded: exactly what the shell decodes. */
const pathHeader = (path: string) => ({ path: encodeURIComponent(path) });

export const bridgeFileServices: ShellFileServices = {
  async open(options) {
    return pathOrNull(await call('plugin:dialog|open', { options: Object.freeze(options) }));
  },
  async save(options) {
    return pathOrNull(await call('plugin:dialog|save', { options: Object.freeze(options) }));
  },
  async readFile(path) {
    return toBytes(await call('plugin:fs|read_file', { path }));
  },
  async readTextFile(path) {
    return decodeUtf8(toBytes(await call('plugin:fs|read_text_file', { path })));
  },
  async writeFile(path, bytes) {
    await call('plugin:fs|write_file', bytes, pathHeader(path));
  },
  async writeTextFile(path, text) {
    await call('plugin:fs|write_text_file', new TextEncoder().encode(text), pathHeader(path));
  },
};

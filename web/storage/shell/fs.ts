// The file-system binding: whole-file reads and writes of paths the user picked in a dialog.
import { invoke } from './invoke';

export interface WriteFileOptions {
  append?: boolean;
  create?: boolean;
  createNew?: boolean;
  mode?: number;
}

export interface ReadTextOptions {
  encoding?: string;
}

/** Bytes as the bridge delivers them: raw, or a JSON list of numbers. */
export function toBytes(value: unknown): Uint8Array {
  if (value instanceof Uint8Array) return value;
  if (value instanceof ArrayBuffer) return new Uint8Array(value);
  if (ArrayBuffer.isView(value)) return new Uint8Array(value.buffer, value.byteOffset, value.byteLength);
  if (Array.isArray(value)) return Uint8Array.from(value as number[]);
  throw new Error('the shell answered a read without bytes');
}

/** The headers of a write: the percent-encoded path, and the options only when there are any. */
export function writeHeaders(path: string, options?: WriteFileOptions): Record<string, string> {
  // encodeURIComponent leaves exactly A-Z a-z 0-9 - _ . ! ~ * ' ( ) as they are.
  const headers: Record<string, string> = { path: encodeURIComponent(path) };
  if (options !== undefined) headers.options = JSON.stringify(options);
  return headers;
}

export async function readFile(path: string): Promise<Uint8Array> {
  return toBytes(await invoke('plugin:fs|read_file', { path }));
}

/** UTF-8 unless told otherwise; a leading byte-order mark is dropped and malformed bytes are replaced. */
export async function readTextFile(path: string, options: ReadTextOptions = {}): Promise<string> {
  const bytes = toBytes(await invoke('plugin:fs|read_text_file', { path }));
  return new TextDecoder(options.encoding ?? 'utf-8').decode(bytes);
}

export async function writeFile(path: string, data: Uint8Array, options?: WriteFileOptions): Promise<void> {
  await invoke('plugin:fs|write_file', data, { headers: writeHeaders(path, options) });
}

export async function writeTextFile(path: string, text: string, options?: WriteFileOptions): Promise<void> {
  await invoke('plugin:fs|write_text_file', new TextEncoder().encode(text), {
    headers: writeHeaders(path, options),
  });
}

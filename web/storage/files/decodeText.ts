// Files are UTF-8: a leading byte-order mark is dropped, malformed sequences become U+FFFD.
export function decodeUtf8(bytes: Uint8Array): string {
  return new TextDecoder('utf-8').decode(bytes);
}

/** Raw results may reach the page as a buffer, any typed view, or a JSON list of numbers. */
export function toBytes(value: unknown): Uint8Array {
  if (value instanceof Uint8Array) return value;
  if (value instanceof ArrayBuffer) return new Uint8Array(value);
  if (ArrayBuffer.isView(value)) return new Uint8Array(value.buffer, value.byteOffset, value.byteLength);
  if (Array.isArray(value) && value.every((n) => typeof n === 'number')) return Uint8Array.from(value);
  throw new Error(`unexpected file content: ${typeof value}`);
}

/** The shell's bridge rejects with a bare text; callers show `error.message`. */
export function asError(reason: unknown): Error {
  if (reason instanceof Error) return reason;
  return new Error(typeof reason === 'string' ? reason : String(reason));
}

// Files are UTF-8: a leading byte-order mark is dropped, malformed sequences become U+FFFD.
export function decodeUtf8(bytes: Uint8Array): string {
  return new TextDecoder('utf-8').decode(bytes);
}

/** The shell's bridge rejects with a bare text; callers show `error.message`. */
export function asError(reason: unknown): Error {
  if (reason instanceof Error) return reason;
  return new Error(typeof reason === 'string' ? reason : String(reason));
}

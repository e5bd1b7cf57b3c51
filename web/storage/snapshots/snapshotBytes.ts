// The byte steps of a snapshot payload: one gzip member at level 6, then standard base64. Kept apart from
// the document model so that the encoding worker loads no more than it needs.
import { gzipSync, strFromU8, strToU8 } from 'fflate';
import { encodeUtf8 } from '../local/utf8';

export const SNAPSHOT_GZIP_LEVEL = 6;
// The library sizes its match table from the input, far beyond what a document needs: a table of
// 2^16 entries gives about the same bytes, in about half the time for a small document.
const GZIP_MEMORY = 4;

interface Base64Bytes extends Uint8Array {
  toBase64?: () => string;
}

interface Base64Decoder {
  fromBase64?: (text: string) => Uint8Array;
}

export function bytesToBase64(bytes: Uint8Array): string {
  const native = (bytes as Base64Bytes).toBase64;
  if (typeof native === 'function') return native.call(bytes);
  // Latin-1 in chunks: spreading a large array into String.fromCharCode overflows the stack.
  return btoa(strFromU8(bytes, true));
}

/** Throws on text that is not base64. */
export function base64ToBytes(text: string): Uint8Array {
  const native = (Uint8Array as unknown as Base64Decoder).fromBase64;
  if (typeof native === 'function') return native(text);
  return strToU8(atob(text), true);
}

export interface EncodedPayload {
  payload: string;
  /** Length of the gzip data. */
  sizeBytes: number;
}

/** One gzip member whose header carries no name, the time in whole seconds, XFL 0 and OS 3. */
export function gzipSnapshotBytes(bytes: Uint8Array, savedAt: number): Uint8Array {
  return gzipSync(bytes, { level: SNAPSHOT_GZIP_LEVEL, mem: GZIP_MEMORY, mtime: savedAt });
}

/** The payload of a document's file text. */
export function encodeSnapshotText(text: string, savedAt: number): EncodedPayload {
  const gz = gzipSnapshotBytes(encodeUtf8(text), savedAt);
  return { payload: bytesToBase64(gz), sizeBytes: gz.length };
}

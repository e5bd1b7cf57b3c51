// A picture's bytes out of its data URL, only where the URL gives them back exactly: the head, then the
// standard base64 of the bytes, padded, with nothing else in it. Any other picture stays as it is.
import { bytesToBase64, base64ToBytes } from '../snapshots/snapshotBytes';

export interface PictureBytes {
  /** Everything up to and including the comma: "data:image/png;base64,". */
  head: string;
  bytes: Uint8Array;
}

interface StrictBase64 {
  fromBase64?: (text: string, options: { lastChunkHandling: 'strict' }) => Uint8Array;
}

const HEAD = /^data:[^,]*;base64,$/i;
const LONGEST_HEAD = 256;

function strictBytes(base64: string): Uint8Array | null {
  const native = (Uint8Array as unknown as StrictBase64).fromBase64;
  try {
    // The engine's own decoder refuses odd padding bits; whitespace it skips, which the length tells.
    if (typeof native === 'function') return native(base64, { lastChunkHandling: 'strict' });
    const bytes = base64ToBytes(base64);
    return bytesToBase64(bytes) === base64 ? bytes : null;
  } catch {
    return null;
  }
}

export function dataUrlBytes(src: string): PictureBytes | null {
  const comma = src.indexOf(',');
  if (comma < 0 || comma >= LONGEST_HEAD) return null;
  const head = src.slice(0, comma + 1);
  if (!HEAD.test(head)) return null;
  const base64 = src.slice(comma + 1);
  if (base64.length === 0 || base64.length % 4 !== 0) return null;
  const bytes = strictBytes(base64);
  if (!bytes || base64.length !== 4 * Math.ceil(bytes.length / 3)) return null;
  return { head, bytes };
}

/** The data URL `dataUrlBytes` read: the very same text. */
export function dataUrlOf(head: string, bytes: Uint8Array): string {
  return head + bytesToBase64(bytes);
}

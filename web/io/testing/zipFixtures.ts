import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { strToU8, unzipSync, zipSync, type Zippable } from 'fflate';

const FIXTURES = join(dirname(fileURLToPath(import.meta.url)), '..', 'fixtures', 'xmind');

/** A workbook written by Info-ZIP (not by the library that reads it). */
export function xmindFixture(name: string): Uint8Array {
  return new Uint8Array(readFileSync(join(FIXTURES, name)));
}

export function entriesOf(archive: Uint8Array): Record<string, Uint8Array> {
  return unzipSync(archive);
}

export function zipOf(entries: Record<string, string | Uint8Array>, level: 0 | 6 = 6): Uint8Array {
  const files: Zippable = {};
  for (const [name, value] of Object.entries(entries)) {
    files[name] = [typeof value === 'string' ? strToU8(value) : value, { level }];
  }
  return zipSync(files);
}

const CENTRAL = 0x02014b50;
const LOCAL = 0x04034b50;

/** Rewrites the compression method or the declared size of one entry, as a damaged or hostile file would. */
export function patchEntry(
  archive: Uint8Array,
  name: string,
  patch: { compression?: number; originalSize?: number },
): Uint8Array {
  const out = archive.slice();
  const view = new DataView(out.buffer);
  const nameBytes = strToU8(name);
  const nameAt = (at: number) => nameBytes.every((byte, i) => out[at + i] === byte);
  for (let at = 0; at + 46 <= out.length; at += 1) {
    const signature = view.getUint32(at, true);
    if (signature === CENTRAL && view.getUint16(at + 28, true) === nameBytes.length && nameAt(at + 46)) {
      if (patch.compression !== undefined) view.setUint16(at + 10, patch.compression, true);
      if (patch.originalSize !== undefined) view.setUint32(at + 24, patch.originalSize, true);
    } else if (signature === LOCAL && view.getUint16(at + 26, true) === nameBytes.length && nameAt(at + 30)) {
      if (patch.compression !== undefined) view.setUint16(at + 8, patch.compression, true);
      if (patch.originalSize !== undefined) view.setUint32(at + 22, patch.originalSize, true);
    }
  }
  return out;
}

/** Bytes that do not compress, so a declared size stays within what the compressed size can hold. */
export function noise(length: number, seed = 1): Uint8Array {
  const bytes = new Uint8Array(length);
  let state = seed || 1;
  for (let i = 0; i < length; i += 1) {
    state ^= state << 13;
    state ^= state >>> 17;
    state ^= state << 5;
    bytes[i] = state & 0xff;
  }
  return bytes;
}

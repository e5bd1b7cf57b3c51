// A PNG file around image data already filtered and deflated (see DeflatedRows): for pictures that no one
// canvas can hold, so the engine's own encoder cannot write them.

const SIGNATURE = new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
const BIT_DEPTH = 8;
const COLOUR_TYPE = { 3: 2, 4: 6 } as const;

const CRC_TABLE = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; n += 1) {
    let c = n;
    for (let k = 0; k < 8; k += 1) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

/** The CRC-32 of the PNG and zlib standards, over several pieces in order. */
export function crc32(...pieces: Uint8Array[]): number {
  let c = 0xffffffff;
  for (const piece of pieces) {
    for (let i = 0; i < piece.length; i += 1) c = CRC_TABLE[(c ^ piece[i]) & 0xff] ^ (c >>> 8);
  }
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type: string, data: Uint8Array<ArrayBuffer>): Uint8Array<ArrayBuffer>[] {
  const head = new Uint8Array(8);
  const view = new DataView(head.buffer);
  view.setUint32(0, data.length);
  for (let i = 0; i < 4; i += 1) head[4 + i] = type.charCodeAt(i);
  const tail = new Uint8Array(4);
  new DataView(tail.buffer).setUint32(0, crc32(head.subarray(4), data));
  return [head, data, tail];
}

/** `imageData`: the zlib stream of the rows, in pieces; each piece becomes one IDAT chunk. */
export function pngBlob(
  width: number,
  height: number,
  channels: 3 | 4,
  imageData: readonly Uint8Array<ArrayBuffer>[],
): Blob {
  const header = new Uint8Array(13);
  const view = new DataView(header.buffer);
  view.setUint32(0, width);
  view.setUint32(4, height);
  header[8] = BIT_DEPTH;
  header[9] = COLOUR_TYPE[channels];
  // Bytes 10 to 12: deflate compression, adaptive filtering, no interlace (all 0).
  const parts = [SIGNATURE, ...chunk('IHDR', header)];
  for (const piece of imageData) if (piece.length > 0) parts.push(...chunk('IDAT', piece));
  parts.push(...chunk('IEND', new Uint8Array(0)));
  return new Blob(parts, { type: 'image/png' });
}

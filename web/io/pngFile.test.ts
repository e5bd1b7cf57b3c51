import { crc32 as zlibCrc32, inflateSync } from 'node:zlib';
import { describe, expect, it } from 'vitest';
import { DeflatedRows, filterRows } from './deflatedRows';
import { crc32, pngBlob } from './pngFile';

/** The chunks of a PNG file: type, data and whether the stored CRC is zlib's CRC of type and data. */
function chunksOf(png: Buffer): { type: string; data: Buffer; crcOk: boolean }[] {
  const chunks = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at);
    const typeAndData = png.subarray(at + 4, at + 8 + length);
    chunks.push({
      type: typeAndData.toString('latin1', 0, 4),
      data: typeAndData.subarray(4),
      crcOk: png.readUInt32BE(at + 8 + length) === zlibCrc32(typeAndData),
    });
    at += 12 + length;
  }
  return chunks;
}

/** 5 x 3 pixels, each byte its own index, so that every byte's place shows. */
const RGBA = Uint8Array.from({ length: 5 * 3 * 4 }, (_, i) => i);

describe('pngBlob over deflated rows', () => {
  it.each([
    [4, 6, [0, ...RGBA.subarray(0, 20), 0, ...RGBA.subarray(20, 40), 0, ...RGBA.subarray(40, 60)]],
    [
      3,
      2,
      [0, 0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 16, 17, 18, 0, 20, 21, 22, 24, 25, 26, 28, 29, 30, 32],
    ],
  ] as const)(
    'with %i channels is a PNG of colour type %i whose image data inflates to the rows',
    async (channels, colourType, rowsStart) => {
      const rows = new DeflatedRows(5, channels);
      await rows.push(RGBA.subarray(0, 40), 2);
      await rows.push(RGBA.subarray(40), 1);
      expect(rows.rows).toBe(3);
      const png = Buffer.from(await pngBlob(5, 3, channels, await rows.finish()).arrayBuffer());

      expect(png.subarray(0, 8)).toEqual(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]));
      const chunks = chunksOf(png);
      expect(chunks.every((chunk) => chunk.crcOk)).toBe(true);
      expect(chunks[0].type).toBe('IHDR');
      expect([...chunks[0].data]).toEqual([0, 0, 0, 5, 0, 0, 0, 3, 8, colourType, 0, 0, 0]);
      expect(chunks.at(-1)).toMatchObject({ type: 'IEND', data: Buffer.alloc(0) });
      const inflated = inflateSync(Buffer.concat(chunks.filter((c) => c.type === 'IDAT').map((c) => c.data)));
      expect(inflated.length).toBe(3 * (1 + 5 * channels));
      expect([...inflated.subarray(0, rowsStart.length)]).toEqual(rowsStart);
    },
  );

  it('reads the pixels of a buffer that does not start on a word', () => {
    const shifted = new Uint8Array(RGBA.length + 1);
    shifted.set(RGBA, 1);
    expect(filterRows(shifted.subarray(1), 5, 3, 3)).toEqual(filterRows(RGBA, 5, 3, 3));
  });

  it('computes the CRC-32 of zlib over several pieces', () => {
    const bytes = new TextEncoder().encode('IEND and more bytes');
    expect(crc32(bytes.subarray(0, 4), bytes.subarray(4))).toBe(zlibCrc32(bytes));
  });
});

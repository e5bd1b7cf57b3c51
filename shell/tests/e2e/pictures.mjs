// Pictures for the desktop tests, made here so that no image file ships with them.
import { randomBytes } from 'node:crypto';
import { crc32, deflateSync } from 'node:zlib';

// A camera-sized picture that stays large as PNG: noise in its red and green, its blue the same
// everywhere, so a picture cut short shows in its last row.
export function noisyPng(width, height) {
  const row = width * 3 + 1;
  const raw = Buffer.alloc(row * height);
  const noise = randomBytes(width * height);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const at = y * row + 1 + x * 3;
      const n = noise[y * width + x];
      raw[at] = ((x >> 3) & 0xf0) | (n & 3);
      raw[at + 1] = ((y >> 3) & 0xf0) | ((n >> 2) & 3);
      raw[at + 2] = 200;
    }
  }
  const chunk = (type, data) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length);
    head.write(type, 4, 'latin1');
    const sum = Buffer.alloc(4);
    sum.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])));
    return Buffer.concat([head, data, sum]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8; // bits per channel
  header[9] = 2; // RGB
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(raw, { level: 1 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

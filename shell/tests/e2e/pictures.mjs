// Pictures for the desktop tests, made here so that no image file ships with them.
import { randomBytes } from 'node:crypto';
import { crc32, deflateSync } from 'node:zlib';
import { mapDocument } from './driver.mjs';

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

// The text of a map of `photos` topics under one root, each with its own camera-sized picture, and, when
// `repeated`, one more topic that shows the first topic's picture again. `pictures` are the distinct PNGs,
// in order.
export function photoMap({ id, title, photos, width = 1200, height = 900, repeated = true }) {
  const meta = { createdAt: 1, updatedAt: 1 };
  const root = { id: 'n_root000001', parentId: null, text: title, children: [], meta };
  const nodes = { [root.id]: root };
  const pictures = Array.from({ length: photos }, () => noisyPng(width, height));
  const topic = (i, png) => {
    const node = {
      id: `n_photo${String(i).padStart(5, '0')}`,
      parentId: root.id,
      text: `Photo ${i}`,
      children: [],
      image: {
        src: `data:image/png;base64,${png.toString('base64')}`,
        naturalWidth: width,
        naturalHeight: height,
      },
      meta,
    };
    root.children.push(node.id);
    nodes[node.id] = node;
  };
  pictures.forEach((png, i) => topic(i + 1, png));
  if (repeated) topic(photos + 1, pictures[0]);
  const doc = mapDocument({ id, title, rootId: root.id, nodes });
  return { doc, text: JSON.stringify(doc), pictures };
}

// Each topic's picture source, by topic id.
export function pictureSources(doc) {
  return Object.fromEntries(
    Object.values(doc.nodes)
      .filter((node) => node.image)
      .map((node) => [node.id, node.image.src]),
  );
}

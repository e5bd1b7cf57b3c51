// The photo map of the benchmark: 151 topics, the 30 nearest the central topic each with a camera-sized
// picture (1920 x 1440, drawn 200 x 150), made here from a seed so that no picture file ships with it.
import { deflateSync } from 'node:zlib';
import { pngBlob } from '../../web/io/pngFile';
import { serializeDocument } from '../../web/model/documentJson';
import { generateStress } from '../../web/model/stress';
import type { MapDocument } from '../../web/model/types';
import { toPeerTree, type PeerNode, type StressTree } from './stressTrees';

export const PHOTO_TOPICS = 151;
export const PHOTOS = 30;
export const PHOTO_SIZE = { width: 1920, height: 1440 };
export const PHOTO_SHOWN = { width: 200, height: 150 };

/** A PNG about as large as a camera's photo: bands of colour with noise in the red's lowest bit from `seed`. */
export async function photoPng(
  seed: number,
  width = PHOTO_SIZE.width,
  height = PHOTO_SIZE.height,
): Promise<Buffer> {
  const row = width * 3 + 1;
  const raw = Buffer.alloc(row * height);
  let state = (seed * 2654435761) >>> 0 || 1;
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      state ^= state << 13;
      state ^= state >>> 17;
      state ^= state << 5;
      const at = y * row + 1 + x * 3;
      raw[at] = ((x >> 3) & 0xf0) | (state & 1);
      raw[at + 1] = (y >> 3) & 0xf0;
      raw[at + 2] = (seed * 37) & 0xff;
    }
  }
  const rows = new Uint8Array(deflateSync(raw, { level: 1 }));
  return Buffer.from(await pngBlob(width, height, 3, [rows]).arrayBuffer());
}

/** The topics below the centre in breadth-first order. */
function byLevel(doc: MapDocument): string[] {
  const out: string[] = [];
  for (let i = -1; i < out.length; i++) out.push(...doc.nodes[i < 0 ? doc.rootId : out[i]].children);
  return out;
}

/** Takes leaves off the far end until the map has `size` topics. */
function trimTo(doc: MapDocument, size: number) {
  const order = byLevel(doc);
  while (Object.keys(doc.nodes).length > size) {
    const id = order.pop() as string;
    const node = doc.nodes[id];
    if (node.children.length > 0 || node.parentId === null) throw new Error('trimmed a topic with children');
    const parent = doc.nodes[node.parentId];
    doc.nodes[node.parentId] = { ...parent, children: parent.children.filter((c) => c !== id) };
    delete doc.nodes[id];
  }
}

export interface PhotoTree extends StressTree {
  /** The topics with a picture, nearest the centre first. */
  photoIds: string[];
}

export async function photoTree(photos = PHOTOS): Promise<PhotoTree> {
  const doc = generateStress(PHOTO_TOPICS);
  trimTo(doc, PHOTO_TOPICS);
  const photoIds = byLevel(doc).slice(0, photos);
  const urls = new Map<string, string>();
  const pngs = await Promise.all(photoIds.map((_, i) => photoPng(i + 1)));
  photoIds.forEach((id, i) => {
    const src = `data:image/png;base64,${pngs[i].toString('base64')}`;
    urls.set(id, src);
    doc.nodes[id] = {
      ...doc.nodes[id],
      image: { src, naturalWidth: PHOTO_SIZE.width, naturalHeight: PHOTO_SIZE.height },
    };
  });
  const json = serializeDocument(doc);
  const withImage = (node: PeerNode): PeerNode => {
    const url = urls.get(node.id);
    return {
      ...node,
      children: node.children.map(withImage),
      ...(url ? { image: { url, width: PHOTO_SHOWN.width, height: PHOTO_SHOWN.height } } : {}),
    };
  };
  const peerJson = JSON.stringify({ nodeData: withImage(toPeerTree(doc)) });
  return { size: Object.keys(doc.nodes).length, doc, json, peerJson, photoIds };
}

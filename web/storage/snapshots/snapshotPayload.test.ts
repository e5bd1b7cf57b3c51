import { gunzipSync as nodeGunzip, gzipSync as nodeGzip } from 'node:zlib';
import { describe, expect, it } from 'vitest';
import { serializeDocument } from '../../model/documentJson';
import { docFrom } from '../../model/testing/fixtures';
import type { MapDocument } from '../../model/types';
import {
  base64ToBytes,
  bytesToBase64,
  decodeSnapshotPayload,
  encodeSnapshotPayload,
} from './snapshotPayload';

const SAVED_AT = 1_718_452_800_123;
const doc: MapDocument = {
  ...docFrom({ root: ['计划', 'b'] }, { b: { note: 'émoji 🌱' } }),
  id: 'doc_snap',
  title: '',
};

/** A topic carrying an incompressible image of about `bytes` bytes, as a pasted photograph does. */
function withImage(bytes: number): MapDocument {
  const random = new Uint8Array(bytes);
  for (let i = 0; i < bytes; i += 65536) crypto.getRandomValues(random.subarray(i, i + 65536));
  const src = `data:image/jpeg;base64,${Buffer.from(random).toString('base64')}`;
  const image = { src, naturalWidth: 1920, naturalHeight: 1080 };
  return { ...doc, nodes: { ...doc.nodes, b: { ...doc.nodes.b, image } } };
}

describe('the snapshot payload', () => {
  it('is one gzip member with no name, the time of taking in seconds, XFL 0 and OS 3', () => {
    const { payload, sizeBytes } = encodeSnapshotPayload(doc, SAVED_AT);
    const gz = Buffer.from(payload, 'base64');
    expect(gz.length).toBe(sizeBytes);
    expect([...gz.subarray(0, 4)]).toEqual([0x1f, 0x8b, 8, 0]);
    expect(gz.readUInt32LE(4)).toBe(Math.floor(SAVED_AT / 1000));
    expect([gz[8], gz[9]]).toEqual([0, 3]);
    // Read by an independent inflater: the document's file text, indented, in UTF-8.
    expect(nodeGunzip(gz).toString('utf8')).toBe(serializeDocument(doc));
  });

  it('is standard base64 with padding and no line breaks, and reads back as the document', () => {
    const { payload } = encodeSnapshotPayload(doc, SAVED_AT);
    expect(payload).toMatch(/^[A-Za-z0-9+/]+={0,2}$/);
    expect(payload.length % 4).toBe(0);
    expect(decodeSnapshotPayload(payload)).toEqual(doc);
  });

  it('encodes a document holding a large image without overflowing the stack', () => {
    const big = withImage(1_000_000);
    const { payload, sizeBytes } = encodeSnapshotPayload(big, SAVED_AT);
    expect(sizeBytes).toBeGreaterThan(1_000_000);
    expect(decodeSnapshotPayload(payload)).toEqual(big);
  });

  it('gives the same base64 as the platform for any length', () => {
    for (const length of [0, 1, 2, 3, 4, 65535, 65536, 200_001]) {
      const bytes = new Uint8Array(length).map((_, i) => (i * 7919) & 255);
      const text = bytesToBase64(bytes);
      expect(text).toBe(Buffer.from(bytes).toString('base64'));
      expect(Buffer.from(base64ToBytes(text)).equals(bytes)).toBe(true);
    }
  });

  it.each([
    ['not base64', '%%%not base64%%%'],
    ['base64 that is not gzip', Buffer.from('{"version":1}').toString('base64')],
    ['gzip cut short', encodeSnapshotPayload(doc, SAVED_AT).payload.slice(0, 40)],
    ['gzip of a file of another version', nodeGzip('{"version":2}').toString('base64')],
    ['gzip of text that is not JSON', nodeGzip('not json').toString('base64')],
  ])('refuses a payload that is %s', (_name, payload) => {
    expect(() => decodeSnapshotPayload(payload)).toThrow();
  });
});

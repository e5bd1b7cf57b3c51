// A snapshot's payload: the document's file text, UTF-8, one gzip member at level 6, standard base64.
import { gunzipSync, strFromU8 } from 'fflate';
import { parseDocument } from '../../model/documentJson';
import type { MapDocument } from '../../model/types';
import { documentText } from '../local/documentText';
import { base64ToBytes, encodeSnapshotText, type EncodedPayload } from './snapshotBytes';

export {
  SNAPSHOT_GZIP_LEVEL,
  base64ToBytes,
  bytesToBase64,
  gzipSnapshotBytes,
  type EncodedPayload,
} from './snapshotBytes';

export function encodeSnapshotPayload(doc: MapDocument, savedAt: number): EncodedPayload {
  return encodeSnapshotText(documentText(doc), savedAt);
}

/** Throws when the payload is not base64, not gzip, or does not read as a document. */
export function decodeSnapshotPayload(payload: string): MapDocument {
  return parseDocument(strFromU8(gunzipSync(base64ToBytes(payload))));
}

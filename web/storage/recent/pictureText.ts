// A recent entry's size without the text of its pictures made: a map of photos is tens of megabytes of
// JSON that would be written out, and copied to a worker, only to be counted and thrown away.
import type { MapDocument } from '../../model/types';
import { utf8Length } from '../local/utf8';
import { withoutSources } from '../pictures/documentPictures';

export interface WithoutPictureText {
  /** The document with every picture's source empty. */
  doc: MapDocument;
  /** The UTF-8 bytes the sources take in the document's JSON text, inside their quotes. */
  bytes: number;
}

// Printable ASCII but the quote and the backslash: written into JSON as it stands.
const PLAIN = /^[\x20\x21\x23-\x5b\x5d-\x7e]*$/;

function jsonBytes(text: string): number {
  return PLAIN.test(text) ? text.length : utf8Length(JSON.stringify(text)) - 2;
}

export function withoutPictureText(doc: MapDocument): WithoutPictureText {
  const ids: string[] = [];
  let bytes = 0;
  for (const [id, node] of Object.entries(doc.nodes)) {
    const src = node?.image?.src;
    if (typeof src !== 'string' || src === '') continue;
    bytes += jsonBytes(src);
    ids.push(id);
  }
  return { doc: withoutSources(doc, ids), bytes };
}

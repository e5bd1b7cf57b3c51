import type { MapDocument } from '../../model/types';
import { lowerNoteOf, lowerPlainTextOf } from './plainText';
import { forEachSearchedTopic } from './searchOrder';

/** The shown topics of a document in search order, each with the lower-cased texts a query is matched in. */
export interface SearchIndex {
  readonly ids: readonly string[];
  /** The plain text of `ids[i]`, lower-cased. */
  readonly texts: readonly string[];
  /** The raw note of `ids[i]`, lower-cased; empty without a note. */
  readonly notes: readonly string[];
}

// A document is an immutable value: its index is built on its first query and dropped with it. The
// texts come from caches kept per topic record, which an edit shares with the unchanged topics.
const indexes = new WeakMap<MapDocument, SearchIndex>();

function buildIndex(doc: MapDocument): SearchIndex {
  const ids: string[] = [];
  const texts: string[] = [];
  const notes: string[] = [];
  forEachSearchedTopic(doc, (id, node) => {
    ids.push(id);
    texts.push(lowerPlainTextOf(node));
    notes.push(lowerNoteOf(node));
  });
  return { ids, texts, notes };
}

export function searchIndexOf(doc: MapDocument): SearchIndex {
  let index = indexes.get(doc);
  if (index === undefined) {
    index = buildIndex(doc);
    indexes.set(doc, index);
  }
  return index;
}

/** The topics whose text or note contains `q`, which is already trimmed and lower-cased, in index order. */
export function hitsIn(index: SearchIndex, q: string): string[] {
  const { ids, texts, notes } = index;
  const hits: string[] = [];
  for (let i = 0; i < ids.length; i++) {
    if (texts[i].includes(q) || notes[i].includes(q)) hits.push(ids[i]);
  }
  return hits;
}

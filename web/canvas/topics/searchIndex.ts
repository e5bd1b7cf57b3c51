import { childrenOf, nodeOf } from '../../model';
import type { MapDocument } from '../../model/types';
import { lowerNoteOf, lowerPlainTextOf } from './plainText';
import { treeTops } from './treeTops';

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

/**
 * The main tree first, then the floating trees in `nodes` order, each depth first; collapsed topics'
 * children are left out. A damaged file's cycles and shared children give each topic one entry.
 */
function buildIndex(doc: MapDocument): SearchIndex {
  const ids: string[] = [];
  const texts: string[] = [];
  const notes: string[] = [];
  const seen = new Set<string>();
  for (const top of treeTops(doc)) {
    const stack = [top];
    while (stack.length > 0) {
      const id = stack.pop() as string;
      const node = nodeOf(doc, id);
      if (!node || seen.has(id)) continue;
      seen.add(id);
      ids.push(id);
      texts.push(lowerPlainTextOf(node));
      notes.push(lowerNoteOf(node));
      if (node.collapsed === true) continue;
      const children = childrenOf(node);
      for (let i = children.length - 1; i >= 0; i--) stack.push(children[i]);
    }
  }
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

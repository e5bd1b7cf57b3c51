import type { MapDocument } from '../../../model/types';
import { lowerNoteOf, lowerPlainTextOf } from '../plainText';
import { forEachSearchedTopic } from '../searchOrder';

/**
 * The search hits by one walk of the shown tree, with no index: what the index must give, and the
 * reference its speed is measured against.
 */
export function walkSearchHits(doc: MapDocument, query: string): string[] {
  const q = query.trim().toLowerCase();
  if (q === '') return [];
  const hits: string[] = [];
  forEachSearchedTopic(doc, (id, node) => {
    if (lowerPlainTextOf(node).includes(q) || lowerNoteOf(node).includes(q)) hits.push(id);
  });
  return hits;
}

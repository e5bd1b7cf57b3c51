import { childrenOf, nodeOf } from '../../../model';
import type { MapDocument } from '../../../model/types';
import { lowerNoteOf, lowerPlainTextOf } from '../plainText';
import { treeTops } from '../treeTops';

/**
 * The search hits by one walk of the shown tree, with no index: what the index must give, and the
 * reference its speed is measured against.
 */
export function walkSearchHits(doc: MapDocument, query: string): string[] {
  const q = query.trim().toLowerCase();
  if (q === '') return [];
  const hits: string[] = [];
  const seen = new Set<string>();
  for (const top of treeTops(doc)) {
    const stack = [top];
    while (stack.length > 0) {
      const id = stack.pop() as string;
      const node = nodeOf(doc, id);
      if (!node || seen.has(id)) continue;
      seen.add(id);
      if (lowerPlainTextOf(node).includes(q) || lowerNoteOf(node).includes(q)) hits.push(id);
      if (node.collapsed === true) continue;
      const children = childrenOf(node);
      for (let i = children.length - 1; i >= 0; i--) stack.push(children[i]);
    }
  }
  return hits;
}

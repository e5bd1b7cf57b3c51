import { isRootNode } from '../../model';
import type { MapDocument } from '../../model/types';

/** The tops of the trees in walk order: the main root, then the floating topics in `nodes` order. */
export function treeTops(doc: MapDocument): string[] {
  const tops = [doc.rootId];
  for (const [id, node] of Object.entries(doc.nodes)) {
    if (id !== doc.rootId && typeof node === 'object' && node !== null && isRootNode(node)) tops.push(id);
  }
  return tops;
}

import { childrenOf, nodeOf } from '../../model';
import type { MapDocument, MapNode } from '../../model/types';
import { treeTops } from './treeTops';

/**
 * Visits the topics search looks at, in its order: the main tree first, then the floating trees in `nodes`
 * order, each depth first; collapsed topics' children are left out. A damaged file's cycles and shared
 * children give each topic one visit.
 */
export function forEachSearchedTopic(doc: MapDocument, visit: (id: string, node: MapNode) => void): void {
  const seen = new Set<string>();
  for (const top of treeTops(doc)) {
    const stack = [top];
    while (stack.length > 0) {
      const id = stack.pop() as string;
      const node = nodeOf(doc, id);
      if (!node || seen.has(id)) continue;
      seen.add(id);
      visit(id, node);
      if (node.collapsed === true) continue;
      const children = childrenOf(node);
      for (let i = children.length - 1; i >= 0; i--) stack.push(children[i]);
    }
  }
}

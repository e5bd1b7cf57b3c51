import type { MapDocument, MapNode } from '../../model/types';

function nodeOf(doc: MapDocument, id: string): MapNode | undefined {
  return Object.hasOwn(doc.nodes, id) ? doc.nodes[id] : undefined;
}

function childrenOf(node: MapNode): string[] {
  return Array.isArray(node.children) ? node.children.filter((c): c is string => typeof c === 'string') : [];
}

function floatingRoots(doc: MapDocument): string[] {
  return Object.keys(doc.nodes).filter((id) => id !== doc.rootId && doc.nodes[id]?.parentId === null);
}

/**
 * The shown topics in drawing order: a stack walk, so the last floating tree comes first and the main
 * tree last, each with its last child first.
 */
export function visibleNodeIds(doc: MapDocument): string[] {
  const stack = [doc.rootId, ...floatingRoots(doc)];
  const taken = new Set<string>();
  const out: string[] = [];
  while (stack.length > 0) {
    const id = stack.pop()!;
    const node = nodeOf(doc, id);
    if (!node || taken.has(id)) continue;
    taken.add(id);
    out.push(id);
    if (!node.collapsed) stack.push(...childrenOf(node));
  }
  return out;
}

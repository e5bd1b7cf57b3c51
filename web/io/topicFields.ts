import { childrenOf, nodeOf } from '../model';
import type { MapDocument, MapNode, NodeTask } from '../model/types';

// Documents opened from files are not checked field by field; a writer takes a field of the wrong type
// as absent instead of failing on it.

export function textOf(node: MapNode): string {
  return typeof node.text === 'string' ? node.text : '';
}

export function optionalText(value: unknown): string | undefined {
  return typeof value === 'string' ? value : undefined;
}

export function taskOf(node: MapNode): NodeTask | undefined {
  const task: unknown = node.task;
  return typeof task === 'object' && task !== null ? (task as NodeTask) : undefined;
}

/** The main root, then every floating topic in the order of `nodes`. */
export function treeTops(doc: MapDocument): string[] {
  const tops = [doc.rootId];
  for (const [id, node] of Object.entries(doc.nodes)) {
    if (id !== doc.rootId && typeof node === 'object' && node !== null && node.parentId === null)
      tops.push(id);
  }
  return tops;
}

export interface VisitedTopic {
  id: string;
  node: MapNode;
  depth: number;
}

/**
 * Every topic of the trees, depth first with children in order, each once (a file may share a child or
 * hold a cycle); missing ids are skipped. `enter` may return false to leave a topic's children out.
 */
export function walkTrees(
  doc: MapDocument,
  enter: (topic: VisitedTopic, top: boolean) => boolean | void,
  tops: readonly string[] = treeTops(doc),
): void {
  const seen = new Set<string>();
  const stack: { id: string; depth: number }[] = [];
  for (const top of tops) {
    stack.push({ id: top, depth: 0 });
    while (stack.length > 0) {
      const { id, depth } = stack.pop()!;
      if (seen.has(id)) continue;
      const node = nodeOf(doc, id);
      if (!node) continue;
      seen.add(id);
      if (enter({ id, node, depth }, depth === 0) === false) continue;
      const children = childrenOf(node);
      for (let i = children.length - 1; i >= 0; i -= 1) {
        if (typeof children[i] === 'string') stack.push({ id: children[i], depth: depth + 1 });
      }
    }
  }
}

import { childrenOf, nodeOf } from '../model';
import type { MapDocument, MapNode, NodeTask } from '../model/types';

// Documents opened from files are not checked field by field; a writer takes a field of the wrong type
// as absent instead of failing on it.

export function textOf(node: MapNode): string {
  return typeof node.text === 'string' ? node.text : '';
}

const LINE_BREAK = /\r?\n/g;

/** The text on one line, for writers that give a topic one line: its breaks become spaces. */
export function oneLine(text: string): string {
  return text.replace(LINE_BREAK, ' ');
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
  const nodes = doc.nodes;
  const ids = Object.keys(nodes);
  for (let i = 0; i < ids.length; i += 1) {
    const node = nodes[ids[i]];
    if (ids[i] !== doc.rootId && typeof node === 'object' && node !== null && node.parentId === null)
      tops.push(ids[i]);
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
 * hold a cycle); missing ids are skipped. `enter` may return false to leave a topic's children out; the
 * record it gets is reused for the next topic.
 */
export function walkTrees(
  doc: MapDocument,
  enter: (topic: VisitedTopic, top: boolean) => boolean | void,
  tops: readonly string[] = treeTops(doc),
): void {
  const seen = new Set<string>();
  // Two parallel stacks: no record per pending topic.
  const ids: string[] = [];
  const depths: number[] = [];
  const visit: VisitedTopic = { id: '', node: undefined as unknown as MapNode, depth: 0 };
  for (const top of tops) {
    ids.push(top);
    depths.push(0);
    while (ids.length > 0) {
      const id = ids.pop()!;
      const depth = depths.pop()!;
      if (seen.has(id)) continue;
      const node = nodeOf(doc, id);
      if (!node) continue;
      seen.add(id);
      visit.id = id;
      visit.node = node;
      visit.depth = depth;
      if (enter(visit, depth === 0) === false) continue;
      const children = childrenOf(node);
      for (let i = children.length - 1; i >= 0; i -= 1) {
        if (typeof children[i] === 'string') {
          ids.push(children[i]);
          depths.push(depth + 1);
        }
      }
    }
  }
}

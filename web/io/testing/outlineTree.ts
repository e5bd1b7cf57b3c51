import { childrenOf, nodeOf } from '../../model';
import type { MapDocument } from '../../model/types';

/** What a reader keeps of a topic, without ids and times, for comparing trees. */
export interface TreeShape {
  text: string;
  icon?: string;
  done?: boolean;
  note?: string;
  children?: TreeShape[];
}

/** The main tree first, then every floating topic's tree, in `nodes` order. */
export function treesOf(doc: MapDocument, keep: { icon?: boolean; task?: boolean } = {}): TreeShape[] {
  const { icon = true, task = true } = keep;
  const shape = (id: string): TreeShape => {
    const node = nodeOf(doc, id)!;
    const out: TreeShape = { text: node.text };
    if (icon && node.icon !== undefined) out.icon = node.icon;
    if (task && node.task) out.done = node.task.done;
    // An empty note is no note: the writers leave it out.
    if (node.note) out.note = node.note;
    const kids = childrenOf(node).map(shape);
    if (kids.length > 0) out.children = kids;
    return out;
  };
  const tops = Object.values(doc.nodes).filter((n) => n.id !== doc.rootId && n.parentId === null);
  return [shape(doc.rootId), ...tops.map((n) => shape(n.id))];
}

/** Every topic's parent agrees with the list that holds it, and every topic is in `nodes` once. */
export function expectConsistent(doc: MapDocument): void {
  const root = nodeOf(doc, doc.rootId);
  if (!root || root.parentId !== null) throw new Error('main root missing or parented');
  for (const node of Object.values(doc.nodes)) {
    for (const child of node.children) {
      if (doc.nodes[child]?.parentId !== node.id) throw new Error(`child ${child} of ${node.id} disagrees`);
    }
    if (node.parentId !== null && !doc.nodes[node.parentId]?.children.includes(node.id)) {
      throw new Error(`parent of ${node.id} does not list it`);
    }
  }
}

// The stress documents of the benchmark, in our file form and in the peer view's own file form.
import { generateStress } from '../../web/model/stress';
import { serializeDocument } from '../../web/model/documentJson';
import type { MapDocument } from '../../web/model/types';

export interface PeerNode {
  id: string;
  topic: string;
  children: PeerNode[];
  direction?: 0 | 1;
  icons?: string[];
  image?: { url: string; width: number; height: number };
}

export interface StressTree {
  /** The number of topics. */
  size: number;
  doc: MapDocument;
  /** Our document file. */
  json: string;
  /** The same tree as the peer's own data file. */
  peerJson: string;
}

/** Converts the main tree to the peer's nested form, keeping each branch's side and icon; iterative for deep trees. */
export function toPeerTree(doc: MapDocument): PeerNode {
  const make = (id: string): PeerNode => {
    const node = doc.nodes[id];
    return node.icon
      ? { id, topic: node.text, children: [], icons: [node.icon] }
      : { id, topic: node.text, children: [] };
  };
  const root = make(doc.rootId);
  const stack: Array<[string, PeerNode]> = [[doc.rootId, root]];
  while (stack.length > 0) {
    const [id, out] = stack.pop() as [string, PeerNode];
    for (const childId of doc.nodes[id].children) {
      const child = make(childId);
      if (id === doc.rootId) child.direction = doc.nodes[childId].side === 'left' ? 0 : 1;
      out.children.push(child);
      stack.push([childId, child]);
    }
  }
  return root;
}

export function stressTree(requested: number): StressTree {
  const doc = generateStress(requested);
  return {
    size: Object.keys(doc.nodes).length,
    doc,
    json: serializeDocument(doc),
    peerJson: JSON.stringify({ nodeData: toPeerTree(doc) }),
  };
}

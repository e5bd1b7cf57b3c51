// The stress documents of the benchmark, in our file form and in the peer view's tree form.
import { generateStress } from '../../web/model/stress';
import { serializeDocument } from '../../web/model/documentJson';
import type { MapDocument } from '../../web/model/types';

export interface PeerNode {
  id: string;
  topic: string;
  children: PeerNode[];
  direction?: 0 | 1;
}

export interface StressTree {
  size: number;
  doc: MapDocument;
  json: string;
  peer: { nodeData: PeerNode };
}

/** Converts the main tree to the peer's nested form, keeping each branch's side; iterative for deep trees. */
function toPeerTree(doc: MapDocument): PeerNode {
  const make = (id: string): PeerNode => ({ id, topic: doc.nodes[id].text, children: [] });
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

export function stressTree(size: number): StressTree {
  const doc = generateStress(size);
  return { size, doc, json: serializeDocument(doc), peer: { nodeData: toPeerTree(doc) } };
}

import type { MapNode } from '../../model/types';

type NodeTable = Readonly<Record<string, Pick<MapNode, 'children'>>>;

/** Every id reachable through `children` from the start ids, start ids included, each once; cycles end. */
export function collectSubtreeIds(nodes: NodeTable, startIds: readonly string[]): string[] {
  const seen = new Set<string>();
  const out: string[] = [];
  const stack = [...startIds].reverse();
  while (stack.length > 0) {
    const id = stack.pop() as string;
    if (seen.has(id) || !Object.hasOwn(nodes, id)) continue;
    seen.add(id);
    out.push(id);
    const children = nodes[id].children;
    for (let i = children.length - 1; i >= 0; i--) stack.push(children[i]);
  }
  return out;
}

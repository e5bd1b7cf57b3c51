import { putKey, type ComputedChange } from '../history';
import { newAiNodeId } from '../ids';
import { emptyNodeMap } from '../nodeMap';
import { childrenOf, nodeOf, touchCopiedDocument } from '../tree';
import type { MapNode } from '../types';
import { refuse, type EditContext, type EditOutcome } from './plan';

/**
 * The assistant's topics under one parent, in one step that also expands the parent. A reply may
 * bring thousands of topics, so the step is built with its patches rather than on a working copy.
 */
export function aiAddChildren(
  { doc, now }: EditContext,
  parentId: string,
  texts: readonly string[],
): EditOutcome<string[]> {
  const parent = nodeOf(doc, parentId);
  if (!parent || texts.length === 0) return refuse([]);
  const change: ComputedChange = {
    next: { ...doc, nodes: Object.assign(emptyNodeMap(), doc.nodes) },
    patches: [],
    inverse: [],
  };
  const { nodes } = change.next;
  const ids = texts.map((text) => {
    // Same millisecond and at most four random characters: draw again until the id is free in the
    // document and the batch, both of which are in `nodes` by now.
    let id = newAiNodeId(Date.now());
    while (Object.hasOwn(nodes, id)) id = newAiNodeId(Date.now());
    const node: MapNode = Object.freeze({
      id,
      parentId,
      text,
      children: Object.freeze<string[]>([]) as string[],
      meta: Object.freeze({ createdAt: now, updatedAt: now }),
    });
    nodes[id] = node;
    // One path for both directions: patches are never changed once made.
    const path = ['nodes', id];
    change.patches.push({ op: 'add', path, value: node });
    change.inverse.push({ op: 'remove', path });
    return id;
  });
  const expanded = { ...parent };
  const at = ['nodes', parentId];
  const children = Object.freeze(childrenOf(parent).concat(ids)) as string[];
  putKey(change, parent, expanded, 'children', children, [...at, 'children']);
  if (parent.collapsed === true) putKey(change, parent, expanded, 'collapsed', false, [...at, 'collapsed']);
  nodes[parentId] = Object.freeze(expanded);
  touchCopiedDocument(change, doc, change.next, now);
  Object.freeze(nodes);
  Object.freeze(change.next);
  return {
    kind: 'ai-add',
    change,
    selectedIds: ids,
    editingId: null,
    result: ids,
  };
}

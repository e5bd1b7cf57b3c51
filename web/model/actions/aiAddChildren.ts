import { newAiNodeId } from '../ids';
import { childrenOf, nodeOf, touchDocument } from '../tree';
import type { MapNode } from '../types';
import { refuse, type EditContext, type EditOutcome } from './plan';

/** The assistant's topics under one parent, in one step that also expands the parent. */
export function aiAddChildren(
  { doc, now }: EditContext,
  parentId: string,
  texts: readonly string[],
): EditOutcome<string[]> {
  if (!nodeOf(doc, parentId) || texts.length === 0) return refuse([]);
  const ids: string[] = [];
  const taken = new Set<string>();
  for (let i = 0; i < texts.length; i += 1) {
    // Same millisecond and at most four random characters: draw again until the id is free.
    let id = newAiNodeId(Date.now());
    while (taken.has(id) || Object.hasOwn(doc.nodes, id)) id = newAiNodeId(Date.now());
    taken.add(id);
    ids.push(id);
  }
  return {
    kind: 'ai-add',
    edit: (d) => {
      texts.forEach((text, i) => {
        const node: MapNode = {
          id: ids[i],
          parentId,
          text,
          children: [],
          meta: { createdAt: now, updatedAt: now },
        };
        d.nodes[ids[i]] = node;
      });
      const parent = d.nodes[parentId];
      parent.children = [...childrenOf(parent), ...ids];
      if (parent.collapsed === true) parent.collapsed = false;
      touchDocument(d, now);
    },
    selectedIds: ids,
    editingId: null,
    result: ids,
  };
}

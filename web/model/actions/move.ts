import {
  childrenOf,
  draftChildren,
  isRootNode,
  nodeOf,
  selfAndAncestors,
  touchDocument,
  touchNode,
} from '../tree';
import { refuseVoid, type EditContext, type EditOutcome } from './plan';

function clampIndex(index: number, length: number): number {
  return Math.max(0, Math.min(length, Math.trunc(index)));
}

/**
 * One topic under a new parent. The index counts places after the topic has left its old one;
 * the side follows the new parent except under the main root.
 */
export function moveNode(
  { doc, now }: EditContext,
  id: string,
  newParentId: string,
  index: number,
): EditOutcome<void> {
  const topic = nodeOf(doc, id);
  if (!topic || isRootNode(topic) || Number.isNaN(index)) return refuseVoid;
  if (id === newParentId || !nodeOf(doc, newParentId)) return refuseVoid;
  if (selfAndAncestors(doc, newParentId).has(id)) return refuseVoid;
  return {
    kind: 'move',
    edit: (d) => {
      const node = d.nodes[id];
      const oldParent = nodeOf(d, node.parentId);
      if (oldParent) oldParent.children = childrenOf(oldParent).filter((c) => c !== id);
      const newParent = d.nodes[newParentId];
      const siblings = [...childrenOf(newParent)];
      siblings.splice(clampIndex(index, siblings.length), 0, id);
      newParent.children = siblings;
      node.parentId = newParentId;
      if (newParentId !== d.rootId && newParent.side) node.side = newParent.side;
      touchDocument(d, now);
    },
    result: undefined,
  };
}

/**
 * Several topics side by side under a new parent, in the given order. The index counts places
 * before any of them leaves; every new parent with a side passes it on.
 */
export function moveMany(
  { doc, now }: EditContext,
  ids: readonly string[],
  newParentId: string,
  index: number,
): EditOutcome<void> {
  if (!nodeOf(doc, newParentId) || Number.isNaN(index)) return refuseVoid;
  const blocked = selfAndAncestors(doc, newParentId);
  const kept = ids.filter((id) => {
    const node = nodeOf(doc, id);
    return node !== undefined && !isRootNode(node) && !blocked.has(id);
  });
  if (kept.length === 0) return refuseVoid;
  return {
    kind: 'moveMany',
    edit: (d) => {
      const newParent = d.nodes[newParentId];
      let place = clampIndex(index, childrenOf(newParent).length);
      for (const id of kept) {
        const node = d.nodes[id];
        if (isRootNode(node)) continue;
        const oldParent = nodeOf(d, node.parentId);
        const from = childrenOf(oldParent).indexOf(id);
        if (!oldParent || from < 0) continue;
        const without = [...childrenOf(oldParent)];
        without.splice(from, 1);
        oldParent.children = without;
        if (node.parentId === newParentId && from < place) place -= 1;
        const siblings = [...draftChildren(newParent)];
        place = clampIndex(place, siblings.length);
        siblings.splice(place, 0, id);
        newParent.children = siblings;
        node.parentId = newParentId;
        if (newParent.side) node.side = newParent.side;
        touchNode(node, now);
        place += 1;
      }
      touchDocument(d, now);
    },
    result: undefined,
  };
}

export function detachManyToFloatingRoot(
  { doc, now }: EditContext,
  ids: readonly string[],
): EditOutcome<void> {
  const kept = ids.filter((id) => {
    const node = nodeOf(doc, id);
    return node !== undefined && !isRootNode(node);
  });
  if (kept.length === 0) return refuseVoid;
  return {
    kind: 'detachToFloatingRoot',
    edit: (d) => {
      for (const id of kept) {
        const node = d.nodes[id];
        if (isRootNode(node)) continue;
        const oldParent = nodeOf(d, node.parentId);
        if (oldParent) oldParent.children = childrenOf(oldParent).filter((c) => c !== id);
        node.parentId = null;
        if (node.side !== undefined) delete node.side;
        touchNode(node, now);
      }
      touchDocument(d, now);
    },
    result: undefined,
  };
}

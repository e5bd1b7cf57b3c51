import { createNode } from '../document';
import { newNodeId } from '../ids';
import { childrenOf, draftChildren, isRootNode, nodeOf, touchDocument } from '../tree';
import type { MapNode } from '../types';
import { refuse, type EditContext, type EditOutcome } from './plan';

function blankTopic(parentId: string | null, now: number, extra: Partial<MapNode> = {}): MapNode {
  return createNode({
    id: newNodeId(),
    parentId,
    text: '',
    ...extra,
    meta: { createdAt: now, updatedAt: now },
  });
}

// Each new topic is selected alone and edited at once, so its text is typed straight away.
function startsEditing(id: string) {
  return { selectedIds: [id], editingId: id, result: id };
}

export function addChild({ doc, now }: EditContext, parentId: string): EditOutcome<string | null> {
  if (!nodeOf(doc, parentId)) return refuse(null);
  const node = blankTopic(parentId, now);
  return {
    kind: 'add',
    edit: (d) => {
      d.nodes[node.id] = node;
      draftChildren(d.nodes[parentId]).push(node.id);
      // A hidden child could not show its editor or take what is typed; the same undo collapses again.
      if (d.nodes[parentId].collapsed === true) d.nodes[parentId].collapsed = false;
      touchDocument(d, now);
    },
    ...startsEditing(node.id),
  };
}

export function addRoot({ now }: EditContext): EditOutcome<string> {
  const node = blankTopic(null, now);
  return {
    kind: 'add-root',
    edit: (d) => {
      d.nodes[node.id] = node;
      touchDocument(d, now);
    },
    ...startsEditing(node.id),
  };
}

export function addSibling(ctx: EditContext, id: string): EditOutcome<string> {
  const topic = nodeOf(ctx.doc, id);
  if (!topic) return refuse(id);
  const parent = isRootNode(topic) ? undefined : nodeOf(ctx.doc, topic.parentId);
  // A root has no parent list to join, and neither has a topic whose parent is missing from a file.
  if (!parent) return addRoot(ctx);
  const parentId = topic.parentId as string;
  const node = blankTopic(parentId, ctx.now, topic.side ? { side: topic.side } : {});
  return {
    kind: 'add',
    edit: (d) => {
      d.nodes[node.id] = node;
      const siblings = [...childrenOf(d.nodes[parentId])];
      const at = siblings.indexOf(id);
      siblings.splice(at < 0 ? siblings.length : at + 1, 0, node.id);
      d.nodes[parentId].children = siblings;
      touchDocument(d, ctx.now);
    },
    ...startsEditing(node.id),
  };
}

export function addParent({ doc, now }: EditContext, id: string): EditOutcome<string> {
  const topic = nodeOf(doc, id);
  if (!topic || isRootNode(topic)) return refuse(id);
  const parentId = topic.parentId as string;
  if (!nodeOf(doc, parentId)) return refuse(id);
  const node = blankTopic(parentId, now, { children: [id], ...(topic.side ? { side: topic.side } : {}) });
  return {
    kind: 'add-parent',
    edit: (d) => {
      d.nodes[node.id] = node;
      const siblings = [...childrenOf(d.nodes[parentId])];
      const at = siblings.indexOf(id);
      if (at < 0) siblings.push(node.id);
      else siblings[at] = node.id;
      d.nodes[parentId].children = siblings;
      d.nodes[id].parentId = node.id;
      touchDocument(d, now);
    },
    ...startsEditing(node.id),
  };
}

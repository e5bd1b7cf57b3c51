import { childrenOf, isRootNode, nodeOf } from '../../model';
import type { MapDocument } from '../../model/types';
import { isAncestor, type OutlineRow } from './outlineRows';

export type DropZone = 'before' | 'into' | 'after';

export type OutlineDropTarget = { kind: 'row'; id: string; zone: DropZone } | { kind: 'floating' };

/** The target of a one-topic move: `moveNode` (id, parentId, index), then expand `expand` if set. */
export interface TopicMove {
  parentId: string;
  index: number;
  expand?: string;
}

/** What a drop does; `expand` is toggled open after the move. */
export type DropPlan =
  | { kind: 'detach'; ids: string[] }
  | { kind: 'move'; ids: string[]; parentId: string; index: number; expand?: string };

/** The drop band under a pointer `offsetY` px below the top of a row `height` px high. */
export function dropZoneAt(offsetY: number, height: number): DropZone {
  if (offsetY < 0.25 * height) return 'before';
  if (offsetY > 0.75 * height) return 'after';
  return 'into';
}

/**
 * The topics a drag from the row of `rowId` carries: the selection when the row is selected with at
 * least one other topic, else the row alone; only shown rows, in row order, never the main root.
 */
export function draggedIds(
  indexOf: ReadonlyMap<string, number>,
  selectedIds: ReadonlySet<string>,
  rowId: string,
  rootId: string,
): string[] {
  const several = selectedIds.has(rowId) && selectedIds.size > 1;
  const candidates = several ? [...selectedIds] : [rowId];
  return candidates
    .filter((id) => id !== rootId && indexOf.has(id))
    .sort((a, b) => (indexOf.get(a) as number) - (indexOf.get(b) as number));
}

/** A row refuses a drop of nothing, of itself, or onto a topic inside a dragged subtree. */
export function refusesDrop(
  nodes: MapDocument['nodes'],
  dragged: readonly string[],
  targetId: string,
): boolean {
  if (dragged.length === 0 || dragged.includes(targetId)) return true;
  return dragged.some((id) => isAncestor(nodes, id, targetId));
}

/** The store actions a drop on `target` stands for; null when the drop changes nothing. */
export function planDrop(
  doc: MapDocument,
  dragged: readonly string[],
  target: OutlineDropTarget,
): DropPlan | null {
  if (dragged.length === 0) return null;
  if (target.kind === 'floating') return { kind: 'detach', ids: [...dragged] };
  if (refusesDrop(doc.nodes, dragged, target.id)) return null;
  const node = nodeOf(doc, target.id);
  if (!node) return null;
  if (target.zone === 'into') {
    const plan: DropPlan = {
      kind: 'move',
      ids: [...dragged],
      parentId: target.id,
      index: childrenOf(node).length,
    };
    if (node.collapsed === true) plan.expand = target.id;
    return plan;
  }
  if (isRootNode(node)) return { kind: 'detach', ids: [...dragged] };
  const parentId = node.parentId as string;
  const at = childrenOf(nodeOf(doc, parentId)).indexOf(target.id);
  if (at < 0) return null;
  return { kind: 'move', ids: [...dragged], parentId, index: target.zone === 'before' ? at : at + 1 };
}

/** Indent: last child of the previous sibling, which is then expanded when collapsed. */
export function indentMove(doc: MapDocument, id: string): TopicMove | null {
  const node = nodeOf(doc, id);
  if (!node || isRootNode(node)) return null;
  const siblings = childrenOf(nodeOf(doc, node.parentId));
  const at = siblings.indexOf(id);
  if (at <= 0) return null;
  const previousId = siblings[at - 1];
  const previous = nodeOf(doc, previousId);
  if (!previous) return null;
  const move: TopicMove = { parentId: previousId, index: childrenOf(previous).length };
  if (previous.collapsed === true) move.expand = previousId;
  return move;
}

/** Outdent: into the grandparent, right after the former parent. */
export function outdentMove(doc: MapDocument, id: string): TopicMove | null {
  const node = nodeOf(doc, id);
  if (!node || isRootNode(node)) return null;
  const parent = nodeOf(doc, node.parentId);
  if (!parent || isRootNode(parent)) return null;
  const grandparentId = parent.parentId as string;
  const at = childrenOf(nodeOf(doc, grandparentId)).indexOf(node.parentId as string);
  if (at < 0) return null;
  return { parentId: grandparentId, index: at + 1 };
}

export type RowClick =
  { kind: 'range'; ids: string[] } | { kind: 'toggle'; id: string } | { kind: 'plain'; id: string };

/** How a click on a row changes the selection, by its modifiers and the range anchor. */
export function rowClick(
  rows: readonly OutlineRow[],
  indexOf: ReadonlyMap<string, number>,
  anchor: string | null,
  id: string,
  modifiers: { shift: boolean; ctrl: boolean },
): RowClick {
  if (modifiers.shift && anchor !== null && anchor !== id && indexOf.has(anchor) && indexOf.has(id)) {
    const a = indexOf.get(anchor) as number;
    const b = indexOf.get(id) as number;
    return { kind: 'range', ids: rows.slice(Math.min(a, b), Math.max(a, b) + 1).map((row) => row.id) };
  }
  if (modifiers.ctrl) return { kind: 'toggle', id };
  return { kind: 'plain', id };
}

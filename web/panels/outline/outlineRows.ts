import { childrenOf, nodeOf } from '../../model';
import type { MapDocument, MapNode } from '../../model/types';
import { plainTextOf } from '../../canvas/topics/plainText';
import { treeTops } from '../../canvas/topics/treeTops';

/** One shown line of the outline. */
export interface OutlineRow {
  id: string;
  /** 0 for the main root and every floating topic. */
  depth: number;
  /** The plain text, or the empty-topic label. */
  text: string;
  collapsed: boolean;
  /** Shown or not. */
  hasChildren: boolean;
  icon?: string;
  done: boolean;
  /** The document's main root only; floating topics are false. */
  isRoot: boolean;
}

export interface OutlineRows {
  rows: readonly OutlineRow[];
  indexOf: ReadonlyMap<string, number>;
}

function rowOf(node: MapNode, id: string, depth: number, isRoot: boolean, emptyText: string): OutlineRow {
  const plain = plainTextOf(node);
  const row: OutlineRow = {
    id,
    depth,
    text: plain === '' ? emptyText : plain,
    collapsed: node.collapsed === true,
    hasChildren: childrenOf(node).length > 0,
    done: node.task?.done === true,
    isRoot,
  };
  if (typeof node.icon === 'string' && node.icon !== '') row.icon = node.icon;
  return row;
}

/**
 * The shown tree, depth first, parents before children; collapsed topics hide what lies below.
 * Files may hold cycles or shared and dangling ids: each topic gets one row at most.
 */
export function flattenOutline(doc: MapDocument, emptyText: string): OutlineRows {
  const rows: OutlineRow[] = [];
  const indexOf = new Map<string, number>();
  for (const top of treeTops(doc)) {
    const stack: [string, number][] = [[top, 0]];
    while (stack.length > 0) {
      const [id, depth] = stack.pop() as [string, number];
      const node = nodeOf(doc, id);
      if (!node || indexOf.has(id)) continue;
      indexOf.set(id, rows.length);
      rows.push(rowOf(node, id, depth, id === doc.rootId, emptyText));
      if (node.collapsed === true) continue;
      const children = childrenOf(node);
      for (let i = children.length - 1; i >= 0; i--) stack.push([children[i], depth + 1]);
    }
  }
  return { rows, indexOf };
}

/** True when `ancestorId` is met walking up from `id` (a proper ancestor). */
export function isAncestor(nodes: MapDocument['nodes'], ancestorId: string, id: string): boolean {
  const seen = new Set<string>([id]);
  let current = nodeOf({ nodes }, id)?.parentId;
  while (typeof current === 'string' && !seen.has(current)) {
    if (current === ancestorId) return true;
    seen.add(current);
    current = nodeOf({ nodes }, current)?.parentId;
  }
  return false;
}

/** The row after the topic's whole subtree, else the row before it; for choosing what a delete selects. */
export function rowAfterSubtree(rows: readonly OutlineRow[], index: number): string | null {
  const row = rows[index];
  if (!row) return null;
  for (let i = index + 1; i < rows.length; i++) {
    if (rows[i].depth <= row.depth) return rows[i].id;
  }
  return index > 0 ? rows[index - 1].id : null;
}

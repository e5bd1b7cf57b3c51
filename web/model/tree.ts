import type { Draft } from 'immer';
import { APP_VERSION } from './document';
import { putKey, type ComputedChange } from './history';
import type { MapDocument, MapNode } from './types';

// Documents read from files may break the invariants (dangling ids, cycles, missing children or
// meta). Every walk here is iterative, keeps a visited set and skips what does not exist.

/** The topic stored under an own key of `nodes`, when it is a record. */
export function nodeOf(doc: Pick<MapDocument, 'nodes'>, id: string | null | undefined): MapNode | undefined {
  if (typeof id !== 'string' || !Object.hasOwn(doc.nodes, id)) return undefined;
  const node = doc.nodes[id];
  return typeof node === 'object' && node !== null ? node : undefined;
}

export function hasNode(doc: Pick<MapDocument, 'nodes'>, id: string | null | undefined): boolean {
  return nodeOf(doc, id) !== undefined;
}

export function childrenOf(node: Pick<MapNode, 'children'> | undefined): readonly string[] {
  return node && Array.isArray(node.children) ? node.children : [];
}

export function isRootNode(node: Pick<MapNode, 'parentId'>): boolean {
  return node.parentId === null || node.parentId === undefined;
}

/** The id and its ancestors up to a root, stopping at a missing parent or a cycle. */
export function selfAndAncestors(doc: Pick<MapDocument, 'nodes'>, id: string): Set<string> {
  const seen = new Set<string>();
  let current: string | null | undefined = id;
  while (typeof current === 'string' && !seen.has(current)) {
    const node = nodeOf(doc, current);
    if (!node) break;
    seen.add(current);
    current = node.parentId;
  }
  return seen;
}

/**
 * The topic and its descendants, depth first with each topic's children taken last to first.
 * A listed child counts only when its `parentId` names the lister: a damaged file may list an
 * ancestor (a cycle) or another topic's child, and those are not the lister's to take along.
 * Ids in `skip` (the main root) are never collected.
 */
export function collectSubtree(
  doc: Pick<MapDocument, 'nodes'>,
  id: string,
  skip: ReadonlySet<string> = new Set(),
): string[] {
  const out: string[] = [];
  const seen = new Set<string>();
  const stack: { id: string; lister: string | null }[] = [{ id, lister: null }];
  while (stack.length > 0) {
    const { id: current, lister } = stack.pop() as { id: string; lister: string | null };
    if (seen.has(current) || skip.has(current)) continue;
    const node = nodeOf(doc, current);
    if (!node || (lister !== null && node.parentId !== lister)) continue;
    seen.add(current);
    out.push(current);
    // Pushed first to last, so the last child is taken first.
    for (const child of childrenOf(node)) stack.push({ id: child, lister: current });
  }
  return out;
}

export function touchNode(node: Draft<MapNode>, now: number): void {
  if (typeof node.meta === 'object' && node.meta !== null) node.meta.updatedAt = now;
  else node.meta = { createdAt: now, updatedAt: now };
}

export function touchDocument(doc: Draft<MapDocument>, now: number): void {
  if (typeof doc.meta === 'object' && doc.meta !== null) doc.meta.updatedAt = now;
  else doc.meta = { createdAt: now, updatedAt: now, appVersion: APP_VERSION };
}

/** `touchDocument` on `next`, a fresh copy of `doc`: its patches go to `change`, a new meta is frozen. */
export function touchCopiedDocument(
  change: Pick<ComputedChange, 'patches' | 'inverse'>,
  doc: MapDocument,
  next: MapDocument,
  now: number,
): void {
  if (typeof doc.meta === 'object' && doc.meta !== null) {
    const meta = { ...doc.meta };
    if (putKey(change, doc.meta, meta, 'updatedAt', now, ['meta', 'updatedAt']))
      next.meta = Object.freeze(meta);
  } else {
    const meta = Object.freeze({ createdAt: now, updatedAt: now, appVersion: APP_VERSION });
    putKey(change, doc, next, 'meta', meta, ['meta']);
  }
}

/** The draft's `children`, created when a file left it out. */
export function draftChildren(node: Draft<MapNode>): string[] {
  if (!Array.isArray(node.children)) node.children = [];
  return node.children;
}

import { childrenOf, collectSubtree, isRootNode, nodeOf, touchDocument } from '../tree';
import { refuseVoid, type EditContext, type EditOutcome } from './plan';

export function remove({ doc, selectedIds, now }: EditContext, id?: string | null): EditOutcome<void> {
  const candidates = id !== undefined && id !== null ? [id] : [...selectedIds];
  const targets = candidates.filter((c) => c !== doc.rootId && nodeOf(doc, c));
  if (targets.length === 0) return refuseVoid;

  // Worked out on the base document, so the selection is known before the edit runs.
  const keepOut = new Set([doc.rootId]);
  const removed = new Set<string>();
  const parents: string[] = [];
  const steps: { id: string; parentId: string | null; subtree: string[] }[] = [];
  for (const target of targets) {
    if (removed.has(target)) continue;
    const node = nodeOf(doc, target);
    if (!node) continue;
    const subtree = collectSubtree(doc, target, keepOut).filter((n) => !removed.has(n));
    for (const n of subtree) removed.add(n);
    const parentId = !isRootNode(node) && nodeOf(doc, node.parentId) ? (node.parentId as string) : null;
    if (parentId !== null) parents.push(parentId);
    steps.push({ id: target, parentId, subtree });
  }
  const survivor = parents.find((p) => !removed.has(p));

  return {
    kind: 'remove',
    edit: (d) => {
      for (const step of steps) {
        if (step.parentId !== null && !removed.has(step.parentId)) {
          const parent = d.nodes[step.parentId];
          parent.children = childrenOf(parent).filter((c) => c !== step.id);
        }
        for (const n of step.subtree) delete d.nodes[n];
      }
      touchDocument(d, now);
    },
    selectedIds: survivor === undefined ? [] : [survivor],
    editingId: null,
    result: undefined,
  };
}

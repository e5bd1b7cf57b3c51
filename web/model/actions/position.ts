import { nodeOf, touchDocument, touchNode } from '../tree';
import type { Point } from '../types';
import { refuseVoid, type EditContext, type EditOutcome } from './plan';

// Moves under half a pixel on both axes are pointer jitter, not a placement.
const MIN_MOVE = 0.5;

export function setManualPosition(
  { doc, now }: EditContext,
  id: string,
  position: Point | null,
): EditOutcome<void> {
  const topic = nodeOf(doc, id);
  if (!topic || id === doc.rootId) return refuseVoid;
  const old = topic.manualPosition;
  if (position === null) {
    if (old === undefined) return refuseVoid;
  } else {
    // NaN and Infinity would be written to the file as null.
    if (!Number.isFinite(position.x) || !Number.isFinite(position.y)) return refuseVoid;
    if (old && Math.abs(position.x - old.x) < MIN_MOVE && Math.abs(position.y - old.y) < MIN_MOVE)
      return refuseVoid;
  }
  return {
    kind: 'manualPosition',
    nodeId: id,
    edit: (d) => {
      const node = d.nodes[id];
      if (position === null) delete node.manualPosition;
      else node.manualPosition = { x: position.x, y: position.y };
      touchNode(node, now);
      touchDocument(d, now);
    },
    result: undefined,
  };
}

export function clearManualPositions(
  { doc, selectedIds, now }: EditContext,
  ids?: readonly string[] | null,
): EditOutcome<void> {
  const placed = [...new Set(ids ?? selectedIds)].filter(
    (id) => nodeOf(doc, id)?.manualPosition !== undefined,
  );
  if (placed.length === 0) return refuseVoid;
  return {
    kind: 'manualPosition',
    edit: (d) => {
      for (const id of placed) {
        delete d.nodes[id].manualPosition;
        touchNode(d.nodes[id], now);
      }
      touchDocument(d, now);
    },
    result: undefined,
  };
}

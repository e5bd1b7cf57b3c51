import type { MapDocument, Point } from '../model/types';
import type { LayoutResult } from './layoutTypes';

export type EdgeSide = 'left' | 'right';

export interface EdgeAnchors {
  from: Point;
  to: Point;
  side: EdgeSide;
}

/**
 * Where the connector between a parent and a child starts and ends: the middles of the two facing box
 * edges. Only the layout is read; the document is part of the signature for callers' convenience.
 */
export function edgeAnchors(
  _doc: MapDocument | undefined,
  layout: LayoutResult,
  parentId: string,
  childId: string,
): EdgeAnchors | undefined {
  const parent = layout.positions.get(parentId);
  const child = layout.positions.get(childId);
  const parentSize = layout.measurements.get(parentId);
  const childSize = layout.measurements.get(childId);
  if (parent === undefined || child === undefined || parentSize === undefined || childSize === undefined) {
    return undefined;
  }
  const parentMiddle = parent.y + parentSize.height / 2;
  const childMiddle = child.y + childSize.height / 2;
  if (child.x + childSize.width / 2 >= parent.x + parentSize.width / 2) {
    return {
      from: { x: parent.x + parentSize.width, y: parentMiddle },
      to: { x: child.x, y: childMiddle },
      side: 'right',
    };
  }
  return {
    from: { x: parent.x, y: parentMiddle },
    to: { x: child.x + childSize.width, y: childMiddle },
    side: 'left',
  };
}

/** One cubic curve that leaves and enters the boxes horizontally. */
export function edgePath(from: Point, to: Point, side: EdgeSide): string {
  const dx = to.x - from.x;
  const dy = to.y - from.y;
  const s = side === 'left' ? -1 : 1;
  const length = Math.abs(dx);
  const handle = length <= 2 ? 0 : Math.min(0.5 * length, Math.max(24, 0.42 * length + 0.12 * Math.abs(dy)));
  const n = String;
  return `M ${n(from.x)} ${n(from.y)} C ${n(from.x + s * handle)} ${n(from.y)}, ${n(to.x - s * handle)} ${n(to.y)}, ${n(to.x)} ${n(to.y)}`;
}

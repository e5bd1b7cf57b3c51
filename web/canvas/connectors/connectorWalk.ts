import { edgeAnchors, edgePath, type LayoutResult } from '../../layout';
import type { MapDocument } from '../../model/types';
import type { Rect } from '../culling/spatialGrid';

export interface Connector {
  /** Parent id, "-", child id. */
  key: string;
  d: string;
  /** Depth of the parent below its tree top: 0 for connectors leaving a root. */
  depth: number;
  /** A rectangle holding the whole curve. */
  box: Rect;
}

/** Every shown parent-child connector, main tree first on the stack, then the floating topics. */
export function connectorWalk(doc: MapDocument, layout: LayoutResult): Connector[] {
  const nodes = doc.nodes;
  const stack: { id: string; depth: number }[] = [{ id: doc.rootId, depth: 0 }];
  for (const [id, node] of Object.entries(nodes)) {
    if (id !== doc.rootId && node && node.parentId === null) stack.push({ id, depth: 0 });
  }
  const out: Connector[] = [];
  // A file may hold cycles or shared children: every topic is reached by one connector at most.
  const reached = new Set(stack.map((entry) => entry.id));
  while (stack.length > 0) {
    const { id, depth } = stack.pop()!;
    const node = Object.hasOwn(nodes, id) ? nodes[id] : undefined;
    if (!node || node.collapsed || !Array.isArray(node.children)) continue;
    for (const childId of node.children) {
      if (typeof childId !== 'string' || reached.has(childId) || !layout.positions.has(childId)) continue;
      const anchors = edgeAnchors(doc, layout, id, childId);
      if (!anchors) continue;
      reached.add(childId);
      const { from, to } = anchors;
      // The handles reach at most half the width beyond the ends, should the ends face away from the side.
      const reach = Math.abs(to.x - from.x) / 2;
      out.push({
        key: `${id}-${childId}`,
        d: edgePath(from, to, anchors.side),
        depth,
        box: {
          left: Math.min(from.x, to.x) - reach,
          top: Math.min(from.y, to.y),
          right: Math.max(from.x, to.x) + reach,
          bottom: Math.max(from.y, to.y),
        },
      });
      stack.push({ id: childId, depth: depth + 1 });
    }
  }
  return out;
}

/** The drawing reaches 200 canvas pixels beyond the map on every side. */
export function connectorFrame(layout: LayoutResult): {
  left: number;
  top: number;
  width: number;
  height: number;
} {
  const { minX, minY, maxX, maxY } = layout.bbox;
  return { left: minX - 200, top: minY - 200, width: maxX - minX + 400, height: maxY - minY + 400 };
}

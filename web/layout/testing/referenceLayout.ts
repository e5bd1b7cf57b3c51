// The layout written the plain way, step by step and recursively, to check the fast one against on small
// well-formed documents. Not for damaged files: it has no guard against cycles.
import type { MapDocument, MapNode, Point } from '../../model/types';
import { estimateNodeSize } from '../estimateNodeSize';
import type { Bounds, LayoutResult, Size } from '../layoutTypes';

const LEVEL = 56;
const SIBLING = 12;
const SUBTREE = 22;
const ROOT = 80;

export function referenceLayout(doc: MapDocument, measured?: Map<string, Size>): LayoutResult {
  const nodes = doc.nodes;
  const node = (id: string): MapNode | undefined => (Object.hasOwn(nodes, id) ? nodes[id] : undefined);
  const sizes = new Map(measured ?? []);
  for (const [id, n] of Object.entries(nodes)) {
    if (!sizes.has(id)) sizes.set(id, estimateNodeSize(n, n.parentId === null));
  }
  const positions = new Map<string, Point>();
  if (node(doc.rootId) === undefined) {
    return { positions, measurements: sizes, bbox: { minX: 0, minY: 0, maxX: 0, maxY: 0 } };
  }
  const w = (id: string) => sizes.get(id)!.width;
  const h = (id: string) => sizes.get(id)!.height;
  const laidOut = (id: string) =>
    node(id)!.collapsed
      ? []
      : node(id)!.children.filter((c) => node(c) !== undefined && !node(c)!.manualPosition);

  const stack = (id: string, slotTop: number): { height: number; centre: number } => {
    const kids = laidOut(id);
    if (kids.length === 0) {
      positions.set(id, { x: 0, y: slotTop });
      return { height: h(id), centre: slotTop + h(id) / 2 };
    }
    let offset = slotTop;
    let first = 0;
    let last = 0;
    kids.forEach((kid, i) => {
      const r = stack(kid, offset);
      if (i === 0) first = r.centre;
      last = r.centre;
      offset += r.height;
      if (i < kids.length - 1) offset += SIBLING;
    });
    // Centred on its first and last child; where the box would reach above its slot, the children sink.
    const middle = (first + last) / 2;
    const sink = Math.max(0, slotTop - (middle - h(id) / 2));
    if (sink > 0) for (const kid of kids) move(kid, 0, sink);
    const centre = middle + sink;
    positions.set(id, { x: 0, y: centre - h(id) / 2 });
    return { height: Math.max(offset + sink, centre + h(id) / 2) - slotTop, centre };
  };

  const move = (id: string, dx: number, dy: number): void => {
    const p = positions.get(id)!;
    positions.set(id, { x: p.x + dx, y: p.y + dy });
    if (node(id)!.collapsed) return;
    for (const c of node(id)!.children) if (node(c) !== undefined && positions.has(c)) move(c, dx, dy);
  };

  const growFrom = (start: string, left: boolean): void => {
    const queue = [start];
    while (queue.length > 0) {
      const id = queue.shift()!;
      const p = positions.get(id)!;
      for (const kid of laidOut(id)) {
        const q = positions.get(kid)!;
        positions.set(kid, { x: left ? p.x - LEVEL - w(kid) : p.x + w(id) + LEVEL, y: q.y });
        queue.push(kid);
      }
    }
  };

  const boxOf = (top: string): Bounds => {
    const box = { minX: Infinity, minY: Infinity, maxX: -Infinity, maxY: -Infinity };
    const visit = (id: string) => {
      const q = positions.get(id);
      if (q) {
        box.minX = Math.min(box.minX, q.x);
        box.minY = Math.min(box.minY, q.y);
        box.maxX = Math.max(box.maxX, q.x + w(id));
        box.maxY = Math.max(box.maxY, q.y + h(id));
      }
      if (node(id)!.collapsed) return;
      for (const c of node(id)!.children) if (node(c) !== undefined) visit(c);
    };
    visit(top);
    return box;
  };

  /** With `clearOf`, the tree moves down until no box but the hand-placed ones reaches above that line. */
  const layoutTree = (top: string, target: Point | undefined, clearOf?: number): Bounds => {
    const right: string[] = [];
    const left: string[] = [];
    node(top)!.children.forEach((c, i) => {
      const child = node(c);
      if (child === undefined || child.manualPosition) return;
      const side = child.side ?? (i % 2 === 0 ? 'right' : 'left');
      (side === 'left' ? left : right).push(c);
    });
    const centreOut = (list: string[]) => {
      const out: string[] = [];
      list.forEach((c, i) => (i === 0 ? out.push(c) : i % 2 === 1 ? out.unshift(c) : out.push(c)));
      return out;
    };
    const columns = [centreOut(right), centreOut(left)];
    const heights = columns.map((column) => {
      let offset = 0;
      column.forEach((branch, i) => {
        offset += stack(branch, offset).height;
        if (i < column.length - 1) offset += SUBTREE;
      });
      return offset;
    });
    positions.set(top, { x: 0, y: Math.max(heights[0], heights[1]) / 2 - h(top) / 2 });
    const middle = positions.get(top)!.y + h(top) / 2;
    columns.forEach((column, k) => column.forEach((b) => move(b, 0, middle - heights[k] / 2)));
    for (const b of columns[0]) {
      positions.set(b, { x: w(top) + LEVEL, y: positions.get(b)!.y });
      growFrom(b, false);
    }
    for (const b of columns[1]) {
      positions.set(b, { x: -LEVEL - w(b), y: positions.get(b)!.y });
      growFrom(b, true);
    }
    const p = positions.get(top)!;
    if (target && (target.x !== p.x || target.y !== p.y)) move(top, target.x - p.x, target.y - p.y);
    if (clearOf !== undefined) {
      const reach = clearOf - boxOf(top).minY;
      if (reach > 0) move(top, 0, reach);
    }

    const placed: { id: string; depth: number }[] = [];
    for (const [id, n] of Object.entries(nodes)) {
      if (id === top || !n.manualPosition || n.parentId === null) continue;
      let depth = 0;
      let current: string | null = n.parentId;
      let ok = false;
      while (current !== null) {
        const up = node(current);
        if (up === undefined || up.collapsed) break;
        depth++;
        if (current === top) {
          ok = true;
          break;
        }
        current = up.parentId;
      }
      if (ok) placed.push({ id, depth });
    }
    placed.sort((a, b) => a.depth - b.depth);
    for (const { id } of placed) {
      const n = node(id)!;
      stack(id, 0);
      move(id, 0, n.manualPosition!.y - positions.get(id)!.y);
      positions.set(id, { x: n.manualPosition!.x, y: positions.get(id)!.y });
      growFrom(id, n.side === 'left');
    }

    return boxOf(top);
  };

  const bbox = layoutTree(doc.rootId, undefined);
  let line = bbox.maxY + ROOT;
  for (const [id, n] of Object.entries(nodes)) {
    if (id === doc.rootId || n.parentId !== null) continue;
    const target = n.manualPosition ?? { x: -w(id) / 2, y: line };
    const b = layoutTree(id, target, n.manualPosition ? undefined : line);
    if (!n.manualPosition) line = b.maxY + ROOT;
    bbox.minX = Math.min(bbox.minX, b.minX);
    bbox.minY = Math.min(bbox.minY, b.minY);
    bbox.maxX = Math.max(bbox.maxX, b.maxX);
    bbox.maxY = Math.max(bbox.maxY, b.maxY);
  }
  return { positions, measurements: sizes, bbox };
}

import type { MapDocument, MapNode, Point } from '../model/types';
import { estimateNodeSize } from './estimateNodeSize';
import type { LayoutScratch } from './layoutScratch';
import type { MeasuredSizes, Size } from './layoutTypes';

export const NO_NODE = -1;

export const SIDE_UNSET = 0;
export const SIDE_LEFT = 1;
export const SIDE_OTHER = 2;

/**
 * The document as flat arrays indexed in document order. Files are not trusted: fields of the wrong type
 * count as absent, unknown child ids become NO_NODE.
 */
export interface LayoutInput {
  scratch: LayoutScratch;
  ids: string[];
  records: MapNode[];
  indexOf: Map<string, number>;
  count: number;
  rootIndex: number;
  /** Hand-placed positions by topic index. */
  manual: Map<number, Point>;
  /** Whether some topic other than a tree top is hand-placed. */
  anyHandPlaced: boolean;
  measurements: Map<string, Size>;
}

function isNodeRecord(value: unknown): value is MapNode {
  return value !== null && typeof value === 'object';
}

function isUsableSize(size: Size | undefined): size is Size {
  return (
    typeof size === 'object' &&
    size !== null &&
    Number.isFinite(size.width) &&
    Number.isFinite(size.height) &&
    size.width >= 0 &&
    size.height >= 0
  );
}

function sideCode(side: unknown): number {
  if (side === undefined || side === null) return SIDE_UNSET;
  return side === 'left' ? SIDE_LEFT : SIDE_OTHER;
}

function manualPositionOf(node: MapNode): Point | undefined {
  const manual: unknown = node.manualPosition;
  if (manual === null || typeof manual !== 'object') return undefined;
  const { x, y } = manual as Partial<Point>;
  return typeof x === 'number' && typeof y === 'number' && Number.isFinite(x) && Number.isFinite(y)
    ? { x, y }
    : undefined;
}

export function buildLayoutInput(
  doc: MapDocument,
  measured: MeasuredSizes | undefined,
  scratch: LayoutScratch,
): LayoutInput {
  const nodes: Record<string, unknown> =
    doc.nodes !== null && typeof doc.nodes === 'object' ? (doc.nodes as Record<string, unknown>) : {};
  const ids: string[] = [];
  const records: MapNode[] = [];
  const indexOf = new Map<string, number>();
  let edges = 0;
  for (const id of Object.keys(nodes)) {
    const node = nodes[id];
    if (!isNodeRecord(node)) continue;
    indexOf.set(id, ids.length);
    ids.push(id);
    records.push(node);
    const children: unknown = node.children;
    if (Array.isArray(children)) edges += children.length;
  }
  const count = ids.length;
  scratch.ensure(count, edges);
  const { width, height, childStart, childList, parentIsNull, collapsed, side, hasManual } = scratch;
  const measurements = new Map<string, Size>(measured ?? []);
  const manual = new Map<number, Point>();
  const rootIndex = typeof doc.rootId === 'string' ? (indexOf.get(doc.rootId) ?? NO_NODE) : NO_NODE;
  let anyHandPlaced = false;

  let edge = 0;
  for (let i = 0; i < count; i++) {
    const node = records[i];
    const id = ids[i];
    const isTreeTop = node.parentId === null;
    let size = measured === undefined ? undefined : measurements.get(id);
    if (!isUsableSize(size)) {
      size = estimateNodeSize(node, isTreeTop);
      measurements.set(id, size);
    }
    width[i] = size.width;
    height[i] = size.height;
    parentIsNull[i] = isTreeTop ? 1 : 0;
    collapsed[i] = node.collapsed === true ? 1 : 0;
    side[i] = sideCode(node.side);
    const position = node.manualPosition === undefined ? undefined : manualPositionOf(node);
    hasManual[i] = position === undefined ? 0 : 1;
    if (position !== undefined) {
      manual.set(i, position);
      if (!isTreeTop && i !== rootIndex) anyHandPlaced = true;
    }
    childStart[i] = edge;
    const children: unknown = node.children;
    // Nothing walks the children of a collapsed topic below a tree top, so they are not looked up.
    const walked = collapsed[i] === 0 || isTreeTop || i === rootIndex;
    if (walked && Array.isArray(children)) {
      for (const child of children) {
        childList[edge++] = typeof child === 'string' ? (indexOf.get(child) ?? NO_NODE) : NO_NODE;
      }
    }
  }
  childStart[count] = edge;

  return { scratch, ids, records, indexOf, count, rootIndex, manual, anyHandPlaced, measurements };
}

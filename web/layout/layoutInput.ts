import type { MapDocument, MapNode } from '../model/types';
import { estimateNodeSize } from './estimateNodeSize';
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
  ids: string[];
  count: number;
  rootIndex: number;
  width: Float64Array;
  height: Float64Array;
  /** Children of node i are childList[childStart[i] .. childStart[i + 1]). */
  childStart: Int32Array;
  childList: Int32Array;
  parent: Int32Array;
  parentIsNull: Uint8Array;
  collapsed: Uint8Array;
  side: Uint8Array;
  hasManual: Uint8Array;
  manualX: Float64Array;
  manualY: Float64Array;
  measurements: Map<string, Size>;
}

function isNodeRecord(value: unknown): value is MapNode {
  return value !== null && typeof value === 'object';
}

function isUsableSize(size: Size | undefined): size is Size {
  return (
    size !== undefined &&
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

export function buildLayoutInput(doc: MapDocument, measured: MeasuredSizes | undefined): LayoutInput {
  const nodes: Record<string, unknown> =
    doc.nodes !== null && typeof doc.nodes === 'object' ? (doc.nodes as Record<string, unknown>) : {};
  const ids: string[] = [];
  const records: MapNode[] = [];
  const indexOf = new Map<string, number>();
  for (const id of Object.keys(nodes)) {
    const node = nodes[id];
    if (!isNodeRecord(node)) continue;
    indexOf.set(id, ids.length);
    ids.push(id);
    records.push(node);
  }
  const count = ids.length;
  const measurements = new Map<string, Size>(measured ?? []);
  const width = new Float64Array(count);
  const height = new Float64Array(count);
  const parent = new Int32Array(count);
  const parentIsNull = new Uint8Array(count);
  const collapsed = new Uint8Array(count);
  const side = new Uint8Array(count);
  const hasManual = new Uint8Array(count);
  const manualX = new Float64Array(count);
  const manualY = new Float64Array(count);
  const childStart = new Int32Array(count + 1);

  let childTotal = 0;
  for (let i = 0; i < count; i++) {
    const node = records[i];
    const children: unknown = node.children;
    childStart[i] = childTotal;
    if (Array.isArray(children)) childTotal += children.length;
  }
  childStart[count] = childTotal;
  const childList = new Int32Array(childTotal);

  for (let i = 0; i < count; i++) {
    const node = records[i];
    const id = ids[i];
    const isTreeTop = node.parentId === null;
    let size = measurements.get(id);
    if (!isUsableSize(size)) {
      size = estimateNodeSize(node, isTreeTop);
      measurements.set(id, size);
    }
    width[i] = size.width;
    height[i] = size.height;
    parentIsNull[i] = isTreeTop ? 1 : 0;
    parent[i] = typeof node.parentId === 'string' ? (indexOf.get(node.parentId) ?? NO_NODE) : NO_NODE;
    collapsed[i] = node.collapsed === true ? 1 : 0;
    side[i] = sideCode(node.side);
    const manual = node.manualPosition;
    if (
      manual !== null &&
      typeof manual === 'object' &&
      Number.isFinite(manual.x) &&
      Number.isFinite(manual.y)
    ) {
      hasManual[i] = 1;
      manualX[i] = manual.x;
      manualY[i] = manual.y;
    }
    const children: unknown = node.children;
    if (Array.isArray(children)) {
      let k = childStart[i];
      for (const child of children) {
        childList[k++] = typeof child === 'string' ? (indexOf.get(child) ?? NO_NODE) : NO_NODE;
      }
    }
  }

  const rootIndex = typeof doc.rootId === 'string' ? (indexOf.get(doc.rootId) ?? NO_NODE) : NO_NODE;
  return {
    ids,
    count,
    rootIndex,
    width,
    height,
    childStart,
    childList,
    parent,
    parentIsNull,
    collapsed,
    side,
    hasManual,
    manualX,
    manualY,
    measurements,
  };
}

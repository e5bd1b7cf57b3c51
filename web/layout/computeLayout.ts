import type { MapDocument, Point } from '../model/types';
import { collectHandPlaced } from './handPlacedTopics';
import { buildLayoutInput, NO_NODE, SIDE_LEFT, SIDE_UNSET, type LayoutInput } from './layoutInput';
import { layoutSpacing } from './layoutSpacing';
import type { Bounds, LayoutResult, MeasuredSizes } from './layoutTypes';

const { levelGap, siblingGap, subtreeGap, rootGap } = layoutSpacing;

/**
 * Working state of one layout. Each topic is claimed by the first place that lays it out; later references
 * (a shared child, a cycle) are skipped, so every topic is placed once. Claimed topics form a forest
 * through firstKid/nextKid, which every later walk follows, and all walks use explicit stacks.
 */
class LayoutRun {
  readonly x: Float64Array;
  readonly y: Float64Array;
  readonly placed: Uint8Array;
  private readonly claimed: Uint8Array;
  private readonly firstKid: Int32Array;
  private readonly lastKid: Int32Array;
  private readonly nextKid: Int32Array;
  private readonly subtreeHeight: Float64Array;
  private readonly centre: Float64Array;
  /** Claimed topics in claim order; each tree's topics form one contiguous run. */
  private readonly claimOrder: Int32Array;
  private claimCount = 0;
  // Frames of the iterative stacker, and a scratch queue for the other walks.
  private readonly frameNode: Int32Array;
  private readonly frameNext: Int32Array;
  private readonly frameSlot: Float64Array;
  private readonly frameOffset: Float64Array;
  private readonly frameKids: Int32Array;
  private readonly frameFirst: Float64Array;
  private readonly frameLast: Float64Array;
  private readonly queue: Int32Array;

  constructor(private readonly input: LayoutInput) {
    const n = input.count;
    this.x = new Float64Array(n);
    this.y = new Float64Array(n);
    this.placed = new Uint8Array(n);
    this.claimed = new Uint8Array(n);
    this.firstKid = new Int32Array(n).fill(NO_NODE);
    this.lastKid = new Int32Array(n).fill(NO_NODE);
    this.nextKid = new Int32Array(n).fill(NO_NODE);
    this.subtreeHeight = new Float64Array(n);
    this.centre = new Float64Array(n);
    this.claimOrder = new Int32Array(n);
    this.frameNode = new Int32Array(n);
    this.frameNext = new Int32Array(n);
    this.frameSlot = new Float64Array(n);
    this.frameOffset = new Float64Array(n);
    this.frameKids = new Int32Array(n);
    this.frameFirst = new Float64Array(n);
    this.frameLast = new Float64Array(n);
    this.queue = new Int32Array(n);
  }

  isClaimed(node: number): boolean {
    return this.claimed[node] === 1;
  }

  private claim(node: number, owner: number): void {
    this.claimed[node] = 1;
    this.claimOrder[this.claimCount++] = node;
    if (owner === NO_NODE) return;
    if (this.lastKid[owner] === NO_NODE) this.firstKid[owner] = node;
    else this.nextKid[this.lastKid[owner]] = node;
    this.lastKid[owner] = node;
  }

  /** Lays out the tree under `topNode`; its top-left ends at `target` when one is given. */
  layoutTree(topNode: number, target: Point | undefined): Bounds {
    const { childStart, childList, hasManual, side, width, height } = this.input;
    const firstClaim = this.claimCount;
    this.claim(topNode, NO_NODE);

    const right: number[] = [];
    const left: number[] = [];
    for (let k = childStart[topNode], i = 0; k < childStart[topNode + 1]; k++, i++) {
      const child = childList[k];
      if (child === NO_NODE || hasManual[child] === 1 || this.claimed[child] === 1) continue;
      this.claim(child, topNode);
      const code = side[child];
      const goesLeft = code === SIDE_UNSET ? i % 2 === 1 : code === SIDE_LEFT;
      (goesLeft ? left : right).push(child);
    }
    const rightColumn = centreOut(right);
    const leftColumn = centreOut(left);
    const rightHeight = this.stackColumn(rightColumn);
    const leftHeight = this.stackColumn(leftColumn);

    this.x[topNode] = 0;
    this.y[topNode] = Math.max(rightHeight, leftHeight) / 2 - height[topNode] / 2;
    this.placed[topNode] = 1;
    const middle = this.y[topNode] + height[topNode] / 2;
    for (const branch of rightColumn) this.moveSubtree(branch, 0, middle - rightHeight / 2);
    for (const branch of leftColumn) this.moveSubtree(branch, 0, middle - leftHeight / 2);

    for (const branch of rightColumn) this.x[branch] = width[topNode] + levelGap;
    for (const branch of leftColumn) this.x[branch] = -levelGap - width[branch];
    for (const branch of rightColumn) this.placeKidsHorizontally(branch, false);
    for (const branch of leftColumn) this.placeKidsHorizontally(branch, true);

    if (target !== undefined && (target.x !== this.x[topNode] || target.y !== this.y[topNode])) {
      this.moveSubtree(topNode, target.x - this.x[topNode], target.y - this.y[topNode]);
    }
    return this.treeBounds(topNode, firstClaim);
  }

  /** Places one hand-placed topic at its own position and grows its subtree from there. */
  placeHandPlaced(node: number): void {
    const { manualX, manualY, side } = this.input;
    this.claim(node, NO_NODE);
    this.stackSubtree(node, 0);
    this.moveSubtree(node, 0, manualY[node] - this.y[node]);
    this.x[node] = manualX[node];
    this.placeKidsHorizontally(node, side[node] === SIDE_LEFT);
  }

  /** Bounding box of the topics claimed since `firstClaim`; a collapsed tree top counts alone. */
  private treeBounds(topNode: number, firstClaim: number): Bounds {
    const bounds = { minX: Infinity, minY: Infinity, maxX: -Infinity, maxY: -Infinity };
    const last = this.input.collapsed[topNode] === 1 ? firstClaim + 1 : this.claimCount;
    for (let k = firstClaim; k < last; k++) this.extend(bounds, this.claimOrder[k]);
    return bounds;
  }

  /** Extends a tree's box by the hand-placed topics claimed since `firstClaim`. */
  extendBy(bounds: Bounds, firstClaim: number): void {
    for (let k = firstClaim; k < this.claimCount; k++) this.extend(bounds, this.claimOrder[k]);
  }

  get claims(): number {
    return this.claimCount;
  }

  private extend(bounds: Bounds, node: number): void {
    if (this.placed[node] === 0) return;
    const { width, height } = this.input;
    const left = this.x[node];
    const top = this.y[node];
    if (left < bounds.minX) bounds.minX = left;
    if (top < bounds.minY) bounds.minY = top;
    if (left + width[node] > bounds.maxX) bounds.maxX = left + width[node];
    if (top + height[node] > bounds.maxY) bounds.maxY = top + height[node];
  }

  private stackColumn(column: number[]): number {
    let offset = 0;
    for (let i = 0; i < column.length; i++) {
      const slot = i === 0 ? 0 : offset + subtreeGap;
      this.stackSubtree(column[i], slot);
      offset = slot + this.subtreeHeight[column[i]];
    }
    return offset;
  }

  /**
   * Stacks a topic's laid-out children one below the other from `slotTop` and centres the topic on its
   * first and last child. Children are claimed as they are reached.
   */
  private stackSubtree(rootNode: number, slotTop: number): void {
    const { childStart, childList, hasManual, collapsed, height } = this.input;
    const { frameNode, frameNext, frameSlot, frameOffset, frameKids, frameFirst, frameLast } = this;
    let depth = 0;
    const push = (node: number, slot: number): void => {
      frameNode[depth] = node;
      frameNext[depth] = collapsed[node] === 1 ? childStart[node + 1] : childStart[node];
      frameSlot[depth] = slot;
      frameOffset[depth] = slot;
      frameKids[depth] = 0;
      depth++;
    };
    push(rootNode, slotTop);
    while (depth > 0) {
      const f = depth - 1;
      const node = frameNode[f];
      const end = childStart[node + 1];
      let child = NO_NODE;
      while (frameNext[f] < end) {
        const candidate = childList[frameNext[f]++];
        if (candidate === NO_NODE || hasManual[candidate] === 1 || this.claimed[candidate] === 1) continue;
        child = candidate;
        break;
      }
      if (child !== NO_NODE) {
        this.claim(child, node);
        push(child, frameKids[f] === 0 ? frameOffset[f] : frameOffset[f] + siblingGap);
        continue;
      }
      const slot = frameSlot[f];
      const ownHeight = height[node];
      if (frameKids[f] === 0) {
        this.y[node] = slot;
        this.subtreeHeight[node] = ownHeight;
        this.centre[node] = slot + ownHeight / 2;
      } else {
        const middle = (frameFirst[f] + frameLast[f]) / 2;
        this.y[node] = middle - ownHeight / 2;
        this.subtreeHeight[node] = Math.max(frameOffset[f] - slot, ownHeight);
        this.centre[node] = middle;
      }
      this.x[node] = 0;
      this.placed[node] = 1;
      depth--;
      if (depth > 0) {
        const p = depth - 1;
        if (frameKids[p] === 0) frameFirst[p] = this.centre[node];
        frameLast[p] = this.centre[node];
        frameKids[p]++;
        frameOffset[p] = slot + this.subtreeHeight[node];
      }
    }
  }

  /** Moves a topic and its laid-out descendants, not below a collapsed topic. */
  private moveSubtree(rootNode: number, dx: number, dy: number): void {
    if (dx === 0 && dy === 0) return;
    const { collapsed } = this.input;
    const { queue, firstKid, nextKid } = this;
    let size = 0;
    queue[size++] = rootNode;
    while (size > 0) {
      const node = queue[--size];
      this.x[node] += dx;
      this.y[node] += dy;
      if (collapsed[node] === 1) continue;
      for (let kid = firstKid[node]; kid !== NO_NODE; kid = nextKid[kid]) queue[size++] = kid;
    }
  }

  /** Puts every laid-out descendant one level gap beyond its parent's facing edge. */
  private placeKidsHorizontally(rootNode: number, towardsLeft: boolean): void {
    const { width } = this.input;
    const { queue, firstKid, nextKid } = this;
    let head = 0;
    let tail = 0;
    queue[tail++] = rootNode;
    while (head < tail) {
      const node = queue[head++];
      const parentLeft = this.x[node];
      const parentRight = parentLeft + width[node];
      for (let kid = firstKid[node]; kid !== NO_NODE; kid = nextKid[kid]) {
        this.x[kid] = towardsLeft ? parentLeft - levelGap - width[kid] : parentRight + levelGap;
        queue[tail++] = kid;
      }
    }
  }
}

/** First entry in the middle, later ones alternately above and below it: c3, c1, c0, c2, c4. */
function centreOut(list: number[]): number[] {
  if (list.length < 2) return list;
  const above: number[] = [];
  const below: number[] = [];
  for (let i = 1; i < list.length; i++) (i % 2 === 1 ? above : below).push(list[i]);
  above.reverse();
  return [...above, list[0], ...below];
}

function union(into: Bounds, other: Bounds): void {
  into.minX = Math.min(into.minX, other.minX);
  into.minY = Math.min(into.minY, other.minY);
  into.maxX = Math.max(into.maxX, other.maxX);
  into.maxY = Math.max(into.maxY, other.maxY);
}

/**
 * Positions of every topic of a two-sided map: the main tree around the origin, floating topics stacked
 * below it unless hand-placed, hand-placed subtrees at their own positions. Pure: the same document and
 * measured sizes always give the same result.
 */
export function computeLayout(doc: MapDocument, measured?: MeasuredSizes): LayoutResult {
  const input = buildLayoutInput(doc, measured);
  const positions = new Map<string, Point>();
  if (input.rootIndex === NO_NODE) {
    return { positions, measurements: input.measurements, bbox: { minX: 0, minY: 0, maxX: 0, maxY: 0 } };
  }
  const run = new LayoutRun(input);
  const handPlaced = collectHandPlaced(input);
  const { rootIndex, parentIsNull, hasManual, manualX, manualY, width, count } = input;

  const layOut = (topNode: number, target: Point | undefined): Bounds => {
    const bounds = run.layoutTree(topNode, target);
    const firstHandPlaced = run.claims;
    for (const node of handPlaced.get(topNode) ?? []) {
      if (!run.isClaimed(node)) run.placeHandPlaced(node);
    }
    run.extendBy(bounds, firstHandPlaced);
    return bounds;
  };

  const bbox = layOut(rootIndex, undefined);
  let stackingLine = bbox.maxY + rootGap;
  for (let i = 0; i < count; i++) {
    if (i === rootIndex || parentIsNull[i] === 0 || run.isClaimed(i)) continue;
    const manual = hasManual[i] === 1;
    const target = manual ? { x: manualX[i], y: manualY[i] } : { x: -width[i] / 2, y: stackingLine };
    const bounds = layOut(i, target);
    if (!manual) stackingLine = bounds.maxY + rootGap;
    union(bbox, bounds);
  }

  const { ids } = input;
  for (let i = 0; i < count; i++) {
    if (run.placed[i] === 1) positions.set(ids[i], { x: run.x[i], y: run.y[i] });
  }
  return { positions, measurements: input.measurements, bbox };
}

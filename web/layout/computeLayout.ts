import type { MapDocument, Point } from '../model/types';
import { collectHandPlaced } from './handPlacedTopics';
import { buildLayoutInput, NO_NODE, SIDE_LEFT, SIDE_UNSET, type LayoutInput } from './layoutInput';
import { LayoutScratch } from './layoutScratch';
import { layoutSpacing } from './layoutSpacing';
import type { Bounds, LayoutResult, MeasuredSizes } from './layoutTypes';

const { levelGap, siblingGap, subtreeGap, rootGap } = layoutSpacing;

const scratch = new LayoutScratch();

/**
 * One layout. Each topic is claimed by the first place that lays it out; later references (a shared
 * child, a cycle) are skipped, so every topic is placed once. Claimed topics form a forest through
 * firstKid/nextKid, which every later walk follows, and all walks use explicit stacks.
 */
class LayoutRun {
  private readonly s: LayoutScratch;
  private claimCount = 0;

  constructor(private readonly input: LayoutInput) {
    this.s = input.scratch;
    this.s.firstKid.fill(NO_NODE, 0, input.count);
    this.s.claimed.fill(0, 0, input.count);
    this.s.placed.fill(0, 0, input.count);
  }

  get claims(): number {
    return this.claimCount;
  }

  isClaimed(node: number): boolean {
    return this.s.claimed[node] === 1;
  }

  private claim(node: number, owner: number): void {
    const { claimed, claimOrder, firstKid, nextKid } = this.s;
    claimed[node] = 1;
    claimOrder[this.claimCount++] = node;
    if (owner === NO_NODE) return;
    // Walks over the kids do not depend on their order, so prepending is enough.
    nextKid[node] = firstKid[owner];
    firstKid[owner] = node;
  }

  /**
   * Lays out the tree under `topNode`; its top-left ends at `target` when one is given. Given `clearOf`,
   * the tree then moves down until none of its shown boxes reaches above that line.
   */
  layoutTree(topNode: number, target: Point | undefined, clearOf?: number): Bounds {
    const { childStart, childList, hasManual, parentIsNull, side, width, height, claimed, x, y, placed } =
      this.s;
    const firstClaim = this.claimCount;
    this.claim(topNode, NO_NODE);

    const right: number[] = [];
    const left: number[] = [];
    for (let k = childStart[topNode], i = 0; k < childStart[topNode + 1]; k++, i++) {
      const child = childList[k];
      if (child === NO_NODE || hasManual[child] === 1 || claimed[child] === 1 || parentIsNull[child] === 1) {
        continue;
      }
      this.claim(child, topNode);
      const code = side[child];
      const goesLeft = code === SIDE_UNSET ? i % 2 === 1 : code === SIDE_LEFT;
      (goesLeft ? left : right).push(child);
    }
    const rightColumn = centreOut(right);
    const leftColumn = centreOut(left);
    const rightHeight = this.stackColumn(rightColumn);
    const leftHeight = this.stackColumn(leftColumn);

    for (const branch of rightColumn) {
      x[branch] = width[topNode] + levelGap;
      this.placeKids(branch, false);
    }
    for (const branch of leftColumn) {
      x[branch] = -levelGap - width[branch];
      this.placeKids(branch, true);
    }

    x[topNode] = 0;
    y[topNode] = Math.max(rightHeight, leftHeight) / 2 - height[topNode] / 2;
    placed[topNode] = 1;
    const middle = y[topNode] + height[topNode] / 2;
    for (const branch of rightColumn) this.moveSubtree(branch, 0, middle - rightHeight / 2);
    for (const branch of leftColumn) this.moveSubtree(branch, 0, middle - leftHeight / 2);

    if (target !== undefined && (target.x !== x[topNode] || target.y !== y[topNode])) {
      this.moveSubtree(topNode, target.x - x[topNode], target.y - y[topNode]);
    }
    const onlyTop = this.s.collapsed[topNode] === 1;
    const bounds = this.boundsSince(firstClaim, onlyTop);
    if (clearOf === undefined || bounds.minY >= clearOf) return bounds;
    this.moveSubtree(topNode, 0, clearOf - bounds.minY);
    return this.boundsSince(firstClaim, onlyTop);
  }

  /** Places one hand-placed topic at its own position and grows its subtree from there. */
  placeHandPlaced(node: number): void {
    const position = this.input.manual.get(node) as Point;
    this.claim(node, NO_NODE);
    this.stackSubtree(node, 0);
    this.s.x[node] = position.x;
    this.placeKids(node, this.s.side[node] === SIDE_LEFT);
    this.moveSubtree(node, 0, position.y - this.s.y[node]);
  }

  /**
   * In a damaged file a hand-placed topic's parent link may disagree with the list that shows it, and
   * then no tree places it. Walks what the views show and places such topics where they stand. Nothing
   * to do for a well-formed map.
   */
  placeShownStragglers(tops: number[]): void {
    const { childStart, childList, collapsed, hasManual, placed, seen } = this.s;
    seen.fill(0, 0, this.input.count);
    const stack = [...tops];
    while (stack.length > 0) {
      const node = stack.pop() as number;
      if (seen[node] === 1) continue;
      seen[node] = 1;
      if (placed[node] === 0 && hasManual[node] === 1 && this.s.claimed[node] === 0)
        this.placeHandPlaced(node);
      if (collapsed[node] === 1) continue;
      for (let k = childStart[node]; k < childStart[node + 1]; k++) {
        if (childList[k] !== NO_NODE) stack.push(childList[k]);
      }
    }
  }

  /** Box of the placed topics claimed since `firstClaim`; with `onlyFirst`, of the first alone. */
  boundsSince(firstClaim: number, onlyFirst = false): Bounds {
    const { claimOrder, placed, x, y, width, height } = this.s;
    const bounds = { minX: Infinity, minY: Infinity, maxX: -Infinity, maxY: -Infinity };
    const last = onlyFirst ? firstClaim + 1 : this.claimCount;
    for (let k = firstClaim; k < last; k++) {
      const node = claimOrder[k];
      if (placed[node] === 0) continue;
      if (x[node] < bounds.minX) bounds.minX = x[node];
      if (y[node] < bounds.minY) bounds.minY = y[node];
      if (x[node] + width[node] > bounds.maxX) bounds.maxX = x[node] + width[node];
      if (y[node] + height[node] > bounds.maxY) bounds.maxY = y[node] + height[node];
    }
    return bounds;
  }

  private stackColumn(column: number[]): number {
    let offset = 0;
    for (let i = 0; i < column.length; i++) {
      const slot = i === 0 ? 0 : offset + subtreeGap;
      offset = slot + this.stackSubtree(column[i], slot);
    }
    return offset;
  }

  /**
   * Stacks a topic's laid-out children one below the other from `slotTop` and centres the topic on its
   * first and last child; returns the subtree's height. Children are claimed as they are reached.
   */
  private stackSubtree(rootNode: number, slotTop: number): number {
    const { childStart, childList, hasManual, parentIsNull, collapsed, height, claimed, x, y, placed } =
      this.s;
    const { frameNode, frameNext, frameSlot, frameOffset, frameKids, frameFirst, frameLast, sink } = this.s;
    let depth = 0;
    let node = rootNode;
    let slot = slotTop;
    let subtreeHeight: number;
    // Entering a frame: `node` and `slot` are set.
    for (;;) {
      frameNode[depth] = node;
      frameNext[depth] = collapsed[node] === 1 ? childStart[node + 1] : childStart[node];
      frameSlot[depth] = slot;
      frameOffset[depth] = slot;
      frameKids[depth] = 0;
      depth++;
      // Resuming the top frame until it enters a child or the stack empties.
      for (;;) {
        const f = depth - 1;
        const current = frameNode[f];
        const end = childStart[current + 1];
        let child = NO_NODE;
        while (frameNext[f] < end) {
          const candidate = childList[frameNext[f]++];
          if (
            candidate === NO_NODE ||
            hasManual[candidate] === 1 ||
            claimed[candidate] === 1 ||
            parentIsNull[candidate] === 1
          ) {
            continue;
          }
          child = candidate;
          break;
        }
        if (child !== NO_NODE) {
          this.claim(child, current);
          node = child;
          slot = frameKids[f] === 0 ? frameOffset[f] : frameOffset[f] + siblingGap;
          break;
        }
        const top = frameSlot[f];
        const ownHeight = height[current];
        let centre: number;
        let sinkBy = 0;
        if (frameKids[f] === 0) {
          y[current] = top;
          subtreeHeight = ownHeight;
          centre = top + ownHeight / 2;
        } else {
          // Centred on its children, a box taller than their block would reach into the subtree above:
          // the children sink until the box starts at the slot's top, and the slot holds block and box.
          centre = (frameFirst[f] + frameLast[f]) / 2;
          sinkBy = Math.max(0, top - (centre - ownHeight / 2));
          centre += sinkBy;
          y[current] = centre - ownHeight / 2;
          subtreeHeight = Math.max(frameOffset[f] + sinkBy, centre + ownHeight / 2) - top;
        }
        sink[current] = sinkBy;
        x[current] = 0;
        placed[current] = 1;
        depth--;
        if (depth === 0) return subtreeHeight;
        const p = depth - 1;
        if (frameKids[p] === 0) frameFirst[p] = centre;
        frameLast[p] = centre;
        frameKids[p]++;
        frameOffset[p] = top + subtreeHeight;
      }
    }
  }

  /** Moves a topic and its laid-out descendants, not below a collapsed topic. */
  private moveSubtree(rootNode: number, dx: number, dy: number): void {
    if (dx === 0 && dy === 0) return;
    const { collapsed, queue, firstKid, nextKid, x, y } = this.s;
    let size = 0;
    queue[size++] = rootNode;
    while (size > 0) {
      const node = queue[--size];
      x[node] += dx;
      y[node] += dy;
      if (collapsed[node] === 1) continue;
      for (let kid = firstKid[node]; kid !== NO_NODE; kid = nextKid[kid]) queue[size++] = kid;
    }
  }

  /**
   * Right after stacking: puts every laid-out descendant one level gap beyond its parent's facing edge
   * and lowers it by the sum of its ancestors' sinks, so that no sinking subtree is walked twice.
   */
  private placeKids(rootNode: number, towardsLeft: boolean): void {
    const { width, queue, firstKid, nextKid, x, y, sink } = this.s;
    let size = 0;
    queue[size++] = rootNode;
    while (size > 0) {
      const node = queue[--size];
      const parentLeft = x[node];
      const parentRight = parentLeft + width[node];
      const by = sink[node];
      for (let kid = firstKid[node]; kid !== NO_NODE; kid = nextKid[kid]) {
        x[kid] = towardsLeft ? parentLeft - levelGap - width[kid] : parentRight + levelGap;
        if (by !== 0) {
          y[kid] += by;
          sink[kid] += by;
        }
        queue[size++] = kid;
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
  const input = buildLayoutInput(doc, measured, scratch);
  const positions = new Map<string, Point>();
  if (input.rootIndex === NO_NODE) {
    return { positions, measurements: input.measurements, bbox: { minX: 0, minY: 0, maxX: 0, maxY: 0 } };
  }
  const run = new LayoutRun(input);
  const handPlaced = collectHandPlaced(input);
  const { rootIndex, manual, count, ids } = input;
  const { parentIsNull, width, placed, x, y } = scratch;

  const layOut = (topNode: number, target: Point | undefined, clearOf?: number): Bounds => {
    const bounds = run.layoutTree(topNode, target, clearOf);
    const list = handPlaced.get(topNode);
    if (list !== undefined) {
      const firstHandPlaced = run.claims;
      for (const node of list) if (!run.isClaimed(node)) run.placeHandPlaced(node);
      union(bounds, run.boundsSince(firstHandPlaced));
    }
    return bounds;
  };

  const bbox = layOut(rootIndex, undefined);
  let stackingLine = bbox.maxY + rootGap;
  const tops = [rootIndex];
  for (let i = 0; i < count; i++) {
    if (i === rootIndex || parentIsNull[i] === 0) continue;
    tops.push(i);
    if (run.isClaimed(i)) continue;
    const position = manual.get(i);
    // A stacked tree keeps all of its boxes below the line, not only its top box: its columns may be
    // taller than the top and would otherwise reach over the tree above.
    const bounds =
      position === undefined
        ? layOut(i, { x: -width[i] / 2, y: stackingLine }, stackingLine)
        : layOut(i, position);
    if (position === undefined) stackingLine = bounds.maxY + rootGap;
    union(bbox, bounds);
  }
  if (input.anyHandPlaced) {
    const firstStraggler = run.claims;
    run.placeShownStragglers(tops);
    if (run.claims > firstStraggler) union(bbox, run.boundsSince(firstStraggler));
  }

  for (let i = 0; i < count; i++) {
    if (placed[i] === 1) positions.set(ids[i], { x: x[i], y: y[i] });
  }
  return { positions, measurements: input.measurements, bbox };
}

import { NO_NODE, type LayoutInput } from './layoutInput';

const UNKNOWN = -2;

/**
 * Hand-placed topics per tree top, shallowest first and in document order within a depth. One pass over
 * the parent chains with memoised results, so the cost stays linear however deep or many the trees are;
 * a cycle of parents reaches no tree top.
 */
export function collectHandPlaced(input: LayoutInput): Map<number, number[]> {
  const byTop = new Map<number, number[]>();
  if (!input.anyHandPlaced) return byTop;
  const { count, records, indexOf, rootIndex, scratch } = input;
  const { parentIsNull, collapsed, hasManual, top, depth, open, onPath } = scratch;
  // For each topic: the tree top its chain reaches (NO_NODE if none), its depth, and whether it and every
  // ancestor up to that top are expanded.
  top.fill(UNKNOWN, 0, count);
  onPath.fill(0, 0, count);
  const parentOf = (i: number): number => {
    const parentId: unknown = records[i].parentId;
    return typeof parentId === 'string' ? (indexOf.get(parentId) ?? NO_NODE) : NO_NODE;
  };
  const path: number[] = [];

  for (let start = 0; start < count; start++) {
    if (top[start] !== UNKNOWN || hasManual[start] === 0) continue;
    let current = start;
    let baseTop: number;
    let baseDepth = 0;
    let baseOpen = 0;
    for (;;) {
      if (top[current] !== UNKNOWN) {
        baseTop = top[current];
        baseDepth = depth[current];
        baseOpen = open[current];
        break;
      }
      if (current === rootIndex || parentIsNull[current] === 1) {
        top[current] = current;
        depth[current] = 0;
        open[current] = collapsed[current] === 1 ? 0 : 1;
        baseTop = current;
        baseOpen = open[current];
        break;
      }
      if (onPath[current] === 1) {
        baseTop = NO_NODE;
        break;
      }
      onPath[current] = 1;
      path.push(current);
      const up = parentOf(current);
      if (up === NO_NODE) {
        baseTop = NO_NODE;
        break;
      }
      current = up;
    }
    while (path.length > 0) {
      const node = path.pop() as number;
      onPath[node] = 0;
      if (baseTop === NO_NODE) {
        top[node] = NO_NODE;
        continue;
      }
      baseDepth += 1;
      top[node] = baseTop;
      depth[node] = baseDepth;
      baseOpen = baseOpen === 1 && collapsed[node] === 0 ? 1 : 0;
      open[node] = baseOpen;
    }
  }

  for (let i = 0; i < count; i++) {
    if (hasManual[i] === 0 || parentIsNull[i] === 1 || i === rootIndex || top[i] === NO_NODE) continue;
    const up = parentOf(i);
    if (up === NO_NODE || open[up] === 0) continue;
    let list = byTop.get(top[i]);
    if (list === undefined) {
      list = [];
      byTop.set(top[i], list);
    }
    list.push(i);
  }
  for (const list of byTop.values()) list.sort((a, b) => depth[a] - depth[b]);
  return byTop;
}

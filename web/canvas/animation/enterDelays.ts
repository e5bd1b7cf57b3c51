import { childrenOf } from '../../model';
import type { MapNode } from '../../model/types';

type NodeTable = Readonly<Record<string, Pick<MapNode, 'children' | 'collapsed'>>>;

export const EXPAND_STEP_MS = 24;
export const AI_STAGGER_STEP_MS = 80;
/** Longer than the 0.22 s fade-in, so no delay is taken away before its fade has ended. */
export const ENTER_DELAYS_KEPT_MS = 280;

/** Fade-in delays of the topics an expansion uncovers: 24 ms per level below the expanded topic's children. */
export function fanInDelays(nodes: NodeTable, id: string): Map<string, number> {
  const delays = new Map<string, number>();
  if (!Object.hasOwn(nodes, id)) return delays;
  let level = childrenOf(nodes[id]).filter((c) => Object.hasOwn(nodes, c));
  const seen = new Set<string>([id]);
  for (let depth = 0; level.length > 0; depth++) {
    const next: string[] = [];
    for (const child of level) {
      if (seen.has(child)) continue;
      seen.add(child);
      delays.set(child, depth * EXPAND_STEP_MS);
      const node = nodes[child];
      if (node.collapsed) continue;
      for (const c of childrenOf(node)) if (Object.hasOwn(nodes, c) && !seen.has(c)) next.push(c);
    }
    level = next;
  }
  return delays;
}

/** Fade-in delays of topics the assistant added, 80 ms apart in their order. */
export function staggerDelays(ids: readonly string[]): Map<string, number> {
  return new Map(ids.map((id, i) => [id, i * AI_STAGGER_STEP_MS]));
}

/** The ids of a "qv-ai-stagger" event's detail, or none when it carries no non-empty list of ids. */
export function staggerIdsOf(detail: unknown): string[] | null {
  if (typeof detail !== 'object' || detail === null) return null;
  const ids = (detail as { ids?: unknown }).ids;
  if (!Array.isArray(ids) || ids.length === 0) return null;
  const strings = ids.filter((id): id is string => typeof id === 'string');
  return strings.length > 0 ? strings : null;
}

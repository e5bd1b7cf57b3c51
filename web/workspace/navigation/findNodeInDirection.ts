import type { LayoutGeometry } from '../../layout';
import type { Point } from '../../model/types';

export type Direction = 'up' | 'down' | 'left' | 'right';

interface Cone {
  primary: (dx: number, dy: number) => number;
  secondary: (dx: number, dy: number) => number;
  spread: number;
}

const CONES: Record<Direction, Cone> = {
  right: { primary: (dx) => dx, secondary: (_dx, dy) => Math.abs(dy), spread: 1.6 },
  left: { primary: (dx) => -dx, secondary: (_dx, dy) => Math.abs(dy), spread: 1.6 },
  down: { primary: (_dx, dy) => dy, secondary: (dx) => Math.abs(dx), spread: 1.8 },
  up: { primary: (_dx, dy) => -dy, secondary: (dx) => Math.abs(dx), spread: 1.8 },
};

const SECONDARY_WEIGHT = 1.5;

function centreOf(layout: LayoutGeometry, id: string): Point | undefined {
  const pos = layout.positions.get(id);
  const size = layout.measurements.get(id);
  if (!pos || !size) return undefined;
  return { x: pos.x + size.width / 2, y: pos.y + size.height / 2 };
}

/**
 * The nearest candidate inside the cone of `direction` from `fromId`.
 * Candidates are scored in the given order and only a strictly lower score wins, so ties go to the earlier one.
 */
export function findNodeInDirection(
  layout: LayoutGeometry,
  fromId: string,
  direction: Direction,
  candidateIds: readonly string[],
): string | undefined {
  const start = centreOf(layout, fromId);
  if (!start) return undefined;
  const cone = CONES[direction];
  let best: string | undefined;
  let bestScore = Infinity;
  for (const id of candidateIds) {
    if (id === fromId) continue;
    const c = centreOf(layout, id);
    if (!c) continue;
    const dx = c.x - start.x;
    const dy = c.y - start.y;
    const primary = cone.primary(dx, dy);
    if (!(primary > 0)) continue;
    const secondary = cone.secondary(dx, dy);
    if (secondary > cone.spread * primary) continue;
    const score = primary + SECONDARY_WEIGHT * secondary;
    if (score < bestScore) {
      best = id;
      bestScore = score;
    }
  }
  return best;
}

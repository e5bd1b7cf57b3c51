import { useMemo, useState } from 'react';
import { computeRenderedNodeIds, type CullingInput } from './culling';

export function sameIds(a: readonly string[], b: readonly string[]): boolean {
  if (a === b) return true;
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

/**
 * The culled ids, as the same array for as long as they stay the same, so the drawing of the boxes can be
 * skipped on the many pan and zoom frames that bring no box in or out.
 */
export function useRenderedNodeIds(input: CullingInput): readonly string[] {
  const { shownIds, layout, view, viewportWidth, viewportHeight, editingId } = input;
  const next = useMemo(
    () => computeRenderedNodeIds({ shownIds, layout, view, viewportWidth, viewportHeight, editingId }),
    [shownIds, layout, view, viewportWidth, viewportHeight, editingId],
  );
  const [kept, setKept] = useState(next);
  const same = sameIds(kept, next);
  if (!same) setKept(next);
  return same ? kept : next;
}

import { computeRenderedNodeIds, type CullingInput } from './culling';

export function sameIds(a: readonly string[], b: readonly string[]): boolean {
  if (a === b) return true;
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

const INPUT_KEYS = ['shownIds', 'layout', 'view', 'viewportWidth', 'viewportHeight', 'editingId'] as const;
let last: { input: CullingInput; result: readonly string[] } | null = null;

/**
 * The culled ids, as the same array for as long as they stay the same, so the drawing of the boxes can be
 * skipped on the many pan and zoom frames that bring no box in or out. Every reader of the same inputs
 * shares one computation.
 */
export function renderedIdsFor(input: CullingInput): readonly string[] {
  if (last && INPUT_KEYS.every((key) => last!.input[key] === input[key])) return last.result;
  const next = computeRenderedNodeIds(input);
  const result = last && sameIds(last.result, next) ? last.result : next;
  last = { input, result };
  return result;
}

/** Every outline row is this tall (the stylesheet's row height). */
export const OUTLINE_ROW_HEIGHT = 26;
/** Below this many rows every row is drawn, as the canvas draws every box below its culling threshold. */
export const ROW_WINDOW_THRESHOLD = 500;
/** Rows drawn beyond each edge of the list's visible part, so a scroll rarely shows an empty strip. */
export const ROW_OVERSCAN = 20;
/** The height a list not laid out yet is taken to have, so its first drawing holds a screenful, not all. */
const UNMEASURED_VIEW_HEIGHT = 1200;

/** The rows [start, end) to draw. */
export interface RowRange {
  start: number;
  end: number;
}

/**
 * The rows a list scrolled to `scrollTop` and `viewHeight` tall draws, or null when it is short and draws
 * them all. A height of 0 is a list not laid out yet.
 */
export function rowWindow(count: number, scrollTop: number, viewHeight: number): RowRange | null {
  if (count < ROW_WINDOW_THRESHOLD) return null;
  const top = Number.isFinite(scrollTop) ? Math.max(0, scrollTop) : 0;
  const height = viewHeight > 0 ? viewHeight : UNMEASURED_VIEW_HEIGHT;
  const first = Math.floor(top / OUTLINE_ROW_HEIGHT);
  const last = Math.ceil((top + height) / OUTLINE_ROW_HEIGHT);
  return {
    start: Math.max(0, Math.min(count, first - ROW_OVERSCAN)),
    end: Math.min(count, last + ROW_OVERSCAN),
  };
}

export function sameRange(a: RowRange | null, b: RowRange | null): boolean {
  return a === b || (a !== null && b !== null && a.start === b.start && a.end === b.end);
}

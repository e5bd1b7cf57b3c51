export interface Rect {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

export function rectsTouch(a: Rect, b: Rect): boolean {
  return !(a.right < b.left || a.left > b.right || a.bottom < b.top || a.top > b.bottom);
}

export function rectContains(outer: Rect, inner: Rect): boolean {
  return (
    inner.left >= outer.left &&
    inner.right <= outer.right &&
    inner.top >= outer.top &&
    inner.bottom <= outer.bottom
  );
}

/**
 * A uniform grid over rectangles, so a query costs the cells it covers and the items in them rather than a
 * scan of every item. An item spanning several cells is listed in each; queries report it once.
 */
export class SpatialGrid {
  private readonly cells = new Map<number, number[]>();
  private readonly rects: Rect[] = [];
  private stamp = 0;
  private seen: Uint32Array;

  constructor(
    items: readonly Rect[],
    private readonly cellSize: number,
  ) {
    this.seen = new Uint32Array(items.length);
    items.forEach((rect, index) => {
      this.rects.push(rect);
      this.forCells(rect, (key) => {
        const cell = this.cells.get(key);
        if (cell) cell.push(index);
        else this.cells.set(key, [index]);
      });
    });
  }

  /** Indexes of the items touching `area`, in no particular order. */
  query(area: Rect): number[] {
    const out: number[] = [];
    this.stamp += 1;
    if (this.stamp === 0xffffffff) {
      this.seen.fill(0);
      this.stamp = 1;
    }
    const stamp = this.stamp;
    this.forCells(
      area,
      (key) => {
        const cell = this.cells.get(key);
        if (!cell) return;
        for (const index of cell) {
          if (this.seen[index] === stamp) continue;
          this.seen[index] = stamp;
          if (rectsTouch(this.rects[index], area)) out.push(index);
        }
      },
      true,
    );
    return out;
  }

  private forCells(rect: Rect, visit: (key: number) => void, querying = false): void {
    const c0 = this.cellOf(rect.left);
    const c1 = this.cellOf(rect.right);
    const r0 = this.cellOf(rect.top);
    const r1 = this.cellOf(rect.bottom);
    // A query far larger than the map walks the occupied cells instead of the empty ones.
    if (querying && (c1 - c0 + 1) * (r1 - r0 + 1) > this.cells.size) {
      for (const key of this.cells.keys()) {
        const { col, row } = SpatialGrid.split(key);
        if (col >= c0 && col <= c1 && row >= r0 && row <= r1) visit(key);
      }
      return;
    }
    for (let col = c0; col <= c1; col++)
      for (let row = r0; row <= r1; row++) visit(SpatialGrid.key(col, row));
  }

  private cellOf(v: number): number {
    // Far-off or broken coordinates share the edge cells rather than overflow the keys.
    return Math.max(-KEY_HALF, Math.min(KEY_HALF - 1, Math.floor(v / this.cellSize) || 0));
  }

  private static key(col: number, row: number): number {
    return (col + KEY_HALF) * KEY_SPAN + (row + KEY_HALF);
  }

  private static split(key: number): { col: number; row: number } {
    return { col: Math.floor(key / KEY_SPAN) - KEY_HALF, row: (key % KEY_SPAN) - KEY_HALF };
  }
}

const KEY_SPAN = 1 << 20;
const KEY_HALF = KEY_SPAN / 2;

import type { MeasuredSizes, Size } from '../../layout';
import { globalTimers, type EditorTimers } from '../editor/timers';

export type SizeMap = MeasuredSizes;

export const SIZE_FLUSH_MS = 60;
/** A pan or zoom counts as settled once this long passes without another step. */
export const GESTURE_SETTLE_MS = 150;
const SIZE_TOLERANCE_PX = 1;

function withinTolerance(a: Size | undefined, width: number, height: number): boolean {
  return (
    a !== undefined &&
    Math.abs(a.width - width) < SIZE_TOLERANCE_PX &&
    Math.abs(a.height - height) < SIZE_TOLERANCE_PX
  );
}

/**
 * Collects the boxes' size reports so a burst of them costs one layout.
 * The flush comes 60 ms after the first report of a burst (not a debounce); a forced report commits at once
 * and takes the pending reports along. While a gesture holds the batcher, flushes wait for it to settle, so
 * boxes drawn mid-pan never re-lay-out the map mid-pan. A size equal to the one the layout already used (the
 * estimate of a box never measured) is no change.
 */
export class SizeBatcher {
  private committed: SizeMap;
  private pending = new Map<string, Size>();
  private timer: unknown = null;
  private holdTimer: unknown = null;
  private paused = false;

  constructor(
    private readonly onCommit: (sizes: SizeMap) => void,
    initial: SizeMap = new Map(),
    private readonly timers: EditorTimers = globalTimers,
    private readonly usedSize: (id: string) => Size | undefined = () => undefined,
  ) {
    this.committed = initial;
  }

  report(id: string, width: number, height: number, forced = false): void {
    const used = this.committed.get(id) ?? this.usedSize(id);
    if (withinTolerance(used, width, height)) {
      // Back to its committed size: a pending report for it is stale and must not win at the flush.
      this.pending.delete(id);
      return;
    }
    if (withinTolerance(this.pending.get(id), width, height)) return;
    this.pending.set(id, { width, height });
    if (forced) {
      this.cancelTimer();
      this.commitPending();
    } else if (this.timer === null) {
      this.armFlush();
    }
  }

  private armFlush(): void {
    this.timer = this.timers.setTimeout(() => {
      this.timer = null;
      if (this.holdTimer === null && !this.paused) this.commitPending();
    }, SIZE_FLUSH_MS);
  }

  /** Holds the batched flushes until `ms` pass without another hold; then what is pending commits. */
  holdFor(ms: number = GESTURE_SETTLE_MS): void {
    if (this.holdTimer !== null) this.timers.clearTimeout(this.holdTimer);
    this.holdTimer = this.timers.setTimeout(() => {
      this.holdTimer = null;
      if (this.timer === null && !this.paused) this.commitPending();
    }, ms);
  }

  /**
   * Holds the batched flushes until `resume`, so boxes mounted over several frames move once, in one layout,
   * rather than once per frame's batch. A forced report still commits at once.
   */
  pause(): void {
    this.paused = true;
  }

  /** Ends a pause; what is pending commits a flush delay later, with the reports of the last boxes mounted. */
  resume(): void {
    if (!this.paused) return;
    this.paused = false;
    if (this.pending.size > 0 && this.timer === null) this.armFlush();
  }

  /** Commits what is pending now, whatever holds the flush (a map's first drawing, measured before it is shown). */
  commitNow(): void {
    this.cancelTimer();
    this.commitPending();
  }

  /** Stops the flush timer; reports still pending are dropped with it. */
  dispose(): void {
    this.cancelTimer();
    if (this.holdTimer !== null) this.timers.clearTimeout(this.holdTimer);
    this.holdTimer = null;
    this.pending.clear();
  }

  private cancelTimer(): void {
    if (this.timer === null) return;
    this.timers.clearTimeout(this.timer);
    this.timer = null;
  }

  private commitPending(): void {
    if (this.pending.size === 0) return;
    const next = new Map([...this.committed, ...this.pending]);
    this.pending.clear();
    this.committed = next;
    this.onCommit(next);
  }
}

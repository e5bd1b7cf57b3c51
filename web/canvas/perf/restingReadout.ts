// A readout of the canvas state that holds still while the view moves. Where the engine paints without
// compositing, a changed text outside the map joins the map's repaint into one box spanning both, so a
// readout that followed every pan or zoom step would repaint nearly the whole window in every frame.
import type { StoreApi } from 'zustand/vanilla';
import type { CanvasState } from '../editor/canvasStore';
import type { EditorTimers } from '../editor/timers';

/**
 * The view counts as moving while its changes come less than this apart, and a held readout shows its
 * value this long after the last one.
 */
export const READOUT_REST_MS = 150;
/** A readout held during a long gesture still follows at this interval. */
export const READOUT_MAX_HOLD_MS = 1000;

type ReadoutTimers = Pick<EditorTimers, 'setTimeout' | 'clearTimeout' | 'now'>;

/**
 * Calls `show` with `select` of the canvas state whenever it changes, at once while the view is still (a
 * single zoom step, a fit, a cull after an open) and otherwise once the view has rested. Returns the end.
 */
export function watchRestingReadout<T>(
  store: StoreApi<CanvasState>,
  select: (state: CanvasState) => T,
  timers: ReadoutTimers,
  show: (value: T) => void,
): () => void {
  let shown = select(store.getState());
  let latest = shown;
  let lastViewChangeAt = Number.NEGATIVE_INFINITY;
  let moving = false;
  let heldSince: number | null = null;
  let timer: unknown = null;

  const dueAt = (held: number) => Math.min(lastViewChangeAt + READOUT_REST_MS, held + READOUT_MAX_HOLD_MS);
  // One timer per rest rather than one per step: it looks again when it wakes before the view has rested.
  const wake = () => {
    timer = null;
    if (heldSince === null) return;
    const wait = dueAt(heldSince) - timers.now();
    if (wait > 0) {
      timer = timers.setTimeout(wake, wait);
      return;
    }
    heldSince = null;
    if (Object.is(latest, shown)) return;
    shown = latest;
    show(shown);
  };

  const unsubscribe = store.subscribe((state, previous) => {
    const now = timers.now();
    if (state.viewport !== previous.viewport) {
      moving = now - lastViewChangeAt < READOUT_REST_MS;
      lastViewChangeAt = now;
    }
    latest = select(state);
    if (heldSince !== null || Object.is(latest, shown)) return;
    if (moving && now - lastViewChangeAt < READOUT_REST_MS) {
      heldSince = now;
      timer = timers.setTimeout(wake, dueAt(now) - now);
      return;
    }
    shown = latest;
    show(shown);
  });

  return () => {
    unsubscribe();
    if (timer !== null) timers.clearTimeout(timer);
  };
}

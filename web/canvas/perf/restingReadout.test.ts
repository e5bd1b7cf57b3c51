import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createCanvasStore, type CanvasState } from '../editor/canvasStore';
import { zoomAt } from '../viewport/viewport';
import { READOUT_MAX_HOLD_MS, READOUT_REST_MS, watchRestingReadout } from './restingReadout';

const FRAME_MS = 16;
const timers = {
  setTimeout: (callback: () => void, ms: number) => setTimeout(callback, ms),
  clearTimeout: (handle: unknown) => clearTimeout(handle as ReturnType<typeof setTimeout>),
  now: () => Date.now(),
};

/** A canvas store and the values a readout of its scale showed, in order. */
function scaleReadout() {
  const store = createCanvasStore();
  const shown: number[] = [];
  const stop = watchRestingReadout(
    store,
    (s: CanvasState) => s.viewport.scale,
    timers,
    (v) => shown.push(v),
  );
  const zoomStep = (factor: number) =>
    store.setState((s) => ({ viewport: zoomAt(s.viewport, 100, 100, factor) }));
  const scale = () => store.getState().viewport.scale;
  return { store, shown, stop, zoomStep, scale };
}

/** `steps` wheel steps, one a frame. */
function gesture(zoomStep: (factor: number) => void, steps: number, factor = 0.92) {
  for (let i = 0; i < steps; i++) {
    zoomStep(factor);
    vi.advanceTimersByTime(FRAME_MS);
  }
}

describe('watchRestingReadout', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('shows a single step at once, and each of steps further apart than the rest', () => {
    const r = scaleReadout();
    r.zoomStep(1.15);
    expect(r.shown).toEqual([r.scale()]);
    vi.advanceTimersByTime(READOUT_REST_MS);
    r.zoomStep(1.15);
    expect(r.shown).toEqual([1.15, 1.15 * 1.15]);
  });

  it('holds the value during a gesture and shows the last one within 200 ms of the last step', () => {
    const r = scaleReadout();
    gesture(r.zoomStep, 20);
    // The first step shows at once; the rest wait for the view to rest.
    expect(r.shown).toEqual([0.92]);
    const last = r.scale();
    vi.advanceTimersByTime(200 - FRAME_MS);
    expect(r.shown).toEqual([0.92, last]);
    vi.advanceTimersByTime(10_000);
    expect(r.shown).toEqual([0.92, last]);
  });

  it('follows a long gesture at the longest hold and ends on its last value', () => {
    const r = scaleReadout();
    // Zooming in and out in turn, 2.5 s in all.
    for (let i = 0; i < 16; i++) gesture(r.zoomStep, 10, i % 2 === 0 ? 1 / 0.92 : 0.92);
    const steps = (16 * 10 * FRAME_MS) / READOUT_MAX_HOLD_MS;
    expect(r.shown.length).toBeGreaterThanOrEqual(Math.floor(steps));
    expect(r.shown.length).toBeLessThanOrEqual(Math.ceil(steps) + 1);
    vi.advanceTimersByTime(READOUT_REST_MS);
    expect(r.shown.at(-1)).toBe(r.scale());
  });

  it('shows a change that comes without the view moving at once, also after a gesture', () => {
    const store = createCanvasStore();
    const shown: number[] = [];
    watchRestingReadout(
      store,
      (s) => s.drawnIds.length,
      timers,
      (v) => shown.push(v),
    );
    store.setState({ drawnIds: ['a', 'b'] });
    expect(shown).toEqual([2]);
    // A cull during a pan waits for the pan to rest; one after it does not.
    store.setState((s) => ({ viewport: { ...s.viewport, tx: 5 } }));
    vi.advanceTimersByTime(FRAME_MS);
    store.setState((s) => ({ viewport: { ...s.viewport, tx: 10 }, drawnIds: ['a'] }));
    expect(shown).toEqual([2]);
    vi.advanceTimersByTime(READOUT_REST_MS);
    expect(shown).toEqual([2, 1]);
    store.setState({ drawnIds: ['a', 'b', 'c'] });
    expect(shown).toEqual([2, 1, 3]);
  });

  it('shows nothing new when a gesture comes back to the shown value, and nothing after its end', () => {
    const r = scaleReadout();
    r.zoomStep(0.5);
    vi.advanceTimersByTime(READOUT_REST_MS);
    gesture(r.zoomStep, 1, 2);
    gesture(r.zoomStep, 1, 0.5);
    gesture(r.zoomStep, 1, 2);
    vi.advanceTimersByTime(READOUT_REST_MS);
    expect(r.shown).toEqual([0.5, 1]);
    gesture(r.zoomStep, 2, 2);
    r.stop();
    vi.advanceTimersByTime(READOUT_MAX_HOLD_MS);
    expect(r.shown).toEqual([0.5, 1, 2]);
    expect(vi.getTimerCount()).toBe(0);
  });
});

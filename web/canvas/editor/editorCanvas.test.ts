import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { buildMap } from '../../layout/testing/buildMap';
import { createDocStore } from '../../model';
import { createEditorCanvas } from './editorCanvas';
import { viewportOfSize } from './testing/testEditor';
import { globalTimers } from './timers';

// A main root with one child far to the right once measured, and a collapsed branch.
function setup() {
  const store = createDocStore(
    buildMap([
      { id: 'r', parent: null, text: 'root' },
      { id: 'a', parent: 'r', text: 'a' },
      { id: 'c', parent: 'r', text: 'c', collapsed: true },
      { id: 'c1', parent: 'c', text: 'hidden' },
    ]),
  );
  const parts = createEditorCanvas(store, globalTimers, { viewportEl: viewportOfSize(1040, 700) });
  return { store, ...parts, viewport: () => parts.canvas.state.getState().viewport };
}

describe('the editor canvas', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('commits a burst of size reports once, 60 ms after the first, and the layout uses them', () => {
    const { canvas, view } = setup();
    canvas.reportSize('a', 100, 40);
    canvas.reportSize('r', 80, 36);
    const before = view.layout();
    expect(canvas.state.getState().measuredSizes.size).toBe(0);
    vi.advanceTimersByTime(60);
    expect(Object.fromEntries(canvas.state.getState().measuredSizes)).toEqual({
      a: { width: 100, height: 40 },
      r: { width: 80, height: 36 },
    });
    expect(view.layout()).not.toBe(before);
    expect(view.layout().measurements.get('a')).toEqual({ width: 100, height: 40 });
    expect(view.layout()).toBe(view.layout());
  });

  it('fits the layout into the viewport element and zooms about a point', () => {
    const { view, viewport } = setup();
    view.fitAll();
    const fitted = viewport();
    expect(fitted.scale).toBe(1);
    view.zoomAt(520, 350, 2);
    expect(viewport().scale).toBe(2);
    view.panBy(10, -5);
    expect(viewport().tx).toBe(520 - (520 - fitted.tx) * 2 + 10);
  });

  it('brings a new topic into view once placed, and leaves hidden topics alone', () => {
    const { store, view, viewport } = setup();
    view.panBy(-5000, 0);
    const far = viewport();
    view.reveal('c1');
    expect(viewport()).toBe(far);
    view.centerOnNode('c1');
    expect(viewport()).toBe(far);
    const added = store.getState().addChild('a')!;
    view.reveal(added);
    expect(viewport().tx).toBeGreaterThan(far.tx);
    expect(viewport().scale).toBe(far.scale);
  });

  it('reveals a topic that has no place yet as soon as a change places it', () => {
    const { store, view, viewport } = setup();
    view.panBy(-5000, 0);
    const far = viewport();
    view.reveal('later');
    expect(viewport()).toBe(far);
    store.getState().loadDoc(
      buildMap([
        { id: 'r', parent: null },
        { id: 'later', parent: 'r' },
      ]),
    );
    expect(viewport().tx).toBeGreaterThan(far.tx);
  });

  it('centring on a topic selects it alone', () => {
    const { store, view } = setup();
    store.getState().selectMany(['r', 'c']);
    view.centerOnNode('a');
    expect([...store.getState().selectedIds]).toEqual(['a']);
  });

  it('a deleted topic leaves the shown topics with the key, not after its fade', () => {
    const { store, canvas, view } = setup();
    expect(view.shownIds()).toEqual(['r', 'c', 'a']);
    store.getState().select('a');
    canvas.deleteWithAnimation();
    expect(view.shownIds()).toEqual(['r', 'c']);
  });
});

import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createDocStore } from '../../model';
import { generateStress } from '../../model/stress';
import { createEditorCanvas } from '../editor/editorCanvas';
import { layoutFor, shownIdsFor } from '../editor/editorView';
import { viewportOfSize } from '../editor/testing/testEditor';
import { globalTimers, type EditorTimers } from '../editor/timers';
import { MOUNT_BATCH } from './drawnTopics';
import { computeRenderedNodeIds, CULLING_MARGIN_PX } from './culling';
import {
  bandVerdict,
  cullArea,
  CULLING_BAND_PX,
  RECENTRE_PX,
  RECULL_ZOOM_IN,
  RECULL_ZOOM_IN_ALWAYS,
  VIEW_SETTLE_MS,
  viewRect,
  ZOOM_IN_KEEP,
} from './cullingBand';
import { ConnectorIndex, TopicIndex } from './topicIndex';
import { connectorWalk } from '../connectors/connectorWalk';
import { fitTo } from '../viewport/viewport';

const W = 1000;
const H = 700;

/** The global clocks, but animation frames run only when the test says so. */
function steppedFrames() {
  const frames: Array<(ts: number) => void> = [];
  const timers: EditorTimers = {
    ...globalTimers,
    requestAnimationFrame: (callback) => frames.push(callback),
    cancelAnimationFrame: () => undefined,
  };
  return { timers, next: () => frames.splice(0).forEach((f) => f(0)), pending: () => frames.length };
}

function setup(topics: number, timers: EditorTimers = steppedFrames().timers) {
  const store = createDocStore(generateStress(topics));
  const { canvas, view } = createEditorCanvas(store, timers, {
    viewportEl: viewportOfSize(W, H),
    viewportSize: { width: W, height: H },
  });
  const state = canvas.state;
  const exact = () => {
    const c = state.getState();
    return computeRenderedNodeIds({
      shownIds: shownIdsFor(store.getState().doc),
      layout: layoutFor(store.getState().doc, c.measuredSizes),
      view: c.viewport,
      viewportWidth: W,
      viewportHeight: H,
      editingId: store.getState().editingId,
    });
  };
  return { store, canvas, view, state, exact };
}

describe('the culling band', () => {
  const view = { tx: 0, ty: 0, scale: 1 };
  const area = cullArea(view, W, H);
  it.each([
    ['the view it was culled for', view, 'holds'],
    ['a short pan', { tx: -RECENTRE_PX, ty: RECENTRE_PX, scale: 1 }, 'holds'],
    [
      'a pan within the band, which waits for the view to rest',
      { tx: -CULLING_BAND_PX + 1, ty: CULLING_BAND_PX - 1, scale: 1 },
      'cull-when-settled',
    ],
    ['a pan just past the band', { tx: -CULLING_BAND_PX - 1, ty: 0, scale: 1 }, 'cull'],
    ['a zoom out, which shows more', { tx: 0, ty: 0, scale: 0.5 }, 'cull'],
    ['a zoom in about the middle', { tx: -W * 0.1, ty: -H * 0.1, scale: 1.2 }, 'holds'],
  ])('%s: %s', (_label, next, verdict) => {
    expect(bandVerdict(area, 1, 10, next, W, H)).toBe(verdict);
  });

  const zoomedIn = (scale: number) => ({ tx: (W / 2) * (1 - scale), ty: (H / 2) * (1 - scale), scale });
  it.each([
    [
      'a few hundred boxes wait for the view to settle',
      RECULL_ZOOM_IN * 1.01,
      ZOOM_IN_KEEP,
      'cull-when-settled',
    ],
    ['a larger set is culled at once', RECULL_ZOOM_IN * 1.01, ZOOM_IN_KEEP + 1, 'cull'],
    ['a zoom into a detail culls even a few boxes at once', RECULL_ZOOM_IN_ALWAYS * 1.01, 10, 'cull'],
  ])('past the culled scale, %s', (_label, scale, drawn, verdict) => {
    expect(bandVerdict(area, 1, drawn, zoomedIn(scale), W, H)).toBe(verdict);
  });
});

// Real layouts of a few thousand topics: slower than most unit tests on a busy machine.
describe('the drawn topics', { timeout: 30_000 }, () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('below 500 shown topics draws every one with every connector, wherever the view goes', () => {
    const { state, view, store } = setup(497);
    view.panBy(1e6, 1e6);
    const shown = shownIdsFor(store.getState().doc);
    expect(state.getState().drawnIds).toBe(shown);
    expect(state.getState().drawnConnectors).toHaveLength(shown.length - 1);
  });

  it('along a pan and zoom path always draws what the margin asks for, and culls anew only past the band', () => {
    const frames = steppedFrames();
    const { state, view, exact } = setup(2000, frames.timers);
    view.fitAll();
    view.zoomAt(W / 2, H / 2, 3);
    while (frames.pending() > 0) frames.next();
    let reculls = 0;
    let last = state.getState().drawnIds;
    const steps: Array<() => void> = [
      ...Array.from({ length: 60 }, () => () => view.panBy(-14, -10)),
      ...Array.from({ length: 12 }, () => () => view.zoomAt(W / 2, H / 2, 0.92)),
      ...Array.from({ length: 12 }, () => () => view.zoomAt(W / 3, H / 3, 1.12)),
      ...Array.from({ length: 60 }, () => () => view.panBy(18, 12)),
    ];
    for (const step of steps) {
      step();
      const drawn = state.getState().drawnIds;
      if (drawn !== last) reculls += 1;
      const drawnSet = new Set(drawn);
      expect(exact().filter((id) => !drawnSet.has(id))).toEqual([]);
      // The frame that follows the step mounts what a batch left for it.
      while (frames.pending() > 0) frames.next();
      last = state.getState().drawnIds;
    }
    expect(reculls).toBeGreaterThan(0);
    expect(reculls).toBeLessThan(steps.length / 4);
  });

  it('zooming in and back out over a few hundred drawn boxes mounts and drops none, and culls once at rest', () => {
    const frames = steppedFrames();
    const { state, view, exact } = setup(5000, frames.timers);
    view.fitAll();
    while (frames.pending() > 0) frames.next();
    const drawn = state.getState().drawnIds;
    expect(drawn.length).toBeLessThanOrEqual(ZOOM_IN_KEEP);
    for (const factor of [...Array<number>(12).fill(1 / 0.92), ...Array<number>(12).fill(0.92)]) {
      view.zoomAt(W / 2, H / 2, factor);
      expect(state.getState().drawnIds).toBe(drawn);
      const drawnSet = new Set(drawn);
      expect(exact().filter((id) => !drawnSet.has(id))).toEqual([]);
    }

    // Zoomed in again and left to rest, the view draws only what its band asks for.
    for (let i = 0; i < 8; i++) view.zoomAt(W / 2, H / 2, 1 / 0.92);
    vi.advanceTimersByTime(VIEW_SETTLE_MS - 1);
    expect(state.getState().drawnIds).toBe(drawn);
    vi.advanceTimersByTime(1);
    const rested = state.getState().drawnIds;
    expect(rested.length).toBeLessThan(drawn.length);
    const restedSet = new Set(rested);
    expect(exact().filter((id) => !restedSet.has(id))).toEqual([]);
  });

  it('draws only topics and connectors near the view, in shown order, and keeps the topic being edited', () => {
    const { state, view, store, exact } = setup(2000);
    view.fitAll();
    view.zoomAt(0, 0, 4);
    const shown = shownIdsFor(store.getState().doc);
    const drawn = state.getState().drawnIds;
    expect(drawn.length).toBeLessThan(shown.length / 2);
    const order = new Map(shown.map((id, i) => [id, i]));
    expect([...drawn].sort((a, b) => order.get(a)! - order.get(b)!)).toEqual(drawn);
    expect(state.getState().drawnConnectors.length).toBeLessThan(shown.length / 2);

    const far = shown.find((id) => !drawn.includes(id))!;
    store.setState({ editingId: far });
    expect(state.getState().drawnIds).toContain(far);
    expect(exact()).toContain(far);
  });

  it('draws a map anew whole, the band with the view and their connectors, in one frame', () => {
    const frames = steppedFrames();
    const { state, store } = setup(5000, frames.timers);
    const band = () => {
      const c = state.getState();
      const doc = store.getState().doc;
      const layout = layoutFor(doc, c.measuredSizes);
      const rect = viewRect(c.viewport, W, H, CULLING_MARGIN_PX + CULLING_BAND_PX);
      return {
        ids: new Set(new TopicIndex(shownIdsFor(doc), layout).idsIn(rect)),
        connectors: new ConnectorIndex(connectorWalk(doc, layout)).within(rect),
        inView: new TopicIndex(shownIdsFor(doc), layout).idsIn(viewRect(c.viewport, W, H, 0)),
      };
    };
    const opened = () => {
      const { ids, connectors, inView } = band();
      expect(new Set(state.getState().drawnIds)).toEqual(ids);
      expect(state.getState().drawnConnectors).toEqual(connectors);
      expect(inView.length).toBeLessThan(ids.size);
      expect(frames.pending()).toBe(0);
    };
    opened();
    // Another map opened over it is drawn whole as well.
    store.getState().openTab(generateStress(5000));
    opened();
  });

  it('draws a newly active map for its fitted view from its first drawn set, and fits it again on return', () => {
    const frames = steppedFrames();
    const { state, store, view } = setup(600, frames.timers);
    const first = store.getState().doc.id;
    view.panBy(-5000, 3000);
    while (frames.pending() > 0) frames.next();
    const sets: Array<readonly string[]> = [state.getState().drawnIds];
    // A nested change reaches a listener twice: each drawn set counts once.
    state.subscribe((s) => {
      if (s.drawnIds !== sets.at(-1)) sets.push(s.drawnIds);
    });
    store.getState().openTab(generateStress(5000));
    const c = state.getState();
    const layout = layoutFor(store.getState().doc, c.measuredSizes);
    expect(c.viewport).toEqual(fitTo(layout.bbox, { w: W, h: H }));
    const index = new TopicIndex(shownIdsFor(store.getState().doc), layout);
    expect(sets.slice(1)).toEqual([
      index.idsIn(viewRect(c.viewport, W, H, CULLING_MARGIN_PX + CULLING_BAND_PX)),
    ]);

    // An edit keeps the view; switching back to the first map fits that one.
    view.panBy(40, 0);
    const panned = state.getState().viewport;
    store.getState().rename(store.getState().doc.rootId, 'renamed');
    expect(state.getState().viewport).toBe(panned);
    store.getState().switchTab(first);
    const back = layoutFor(store.getState().doc, state.getState().measuredSizes);
    expect(state.getState().viewport).toEqual(fitTo(back.bbox, { w: W, h: H }));
  });

  it('commits the sizes of boxes mounted in batches once, after the last batch', () => {
    const frames = steppedFrames();
    const { state, canvas, view } = setup(5000, frames.timers);
    view.fitAll();
    view.zoomAt(W / 2, H / 2, 2);
    vi.advanceTimersByTime(VIEW_SETTLE_MS);
    while (frames.pending() > 0) frames.next();
    const reported = new Set<string>(state.getState().drawnIds);
    // Zooming back out brings in more of the band than one batch holds.
    view.zoomAt(W / 2, H / 2, 0.5);
    expect(frames.pending()).toBe(1);
    let commits = 0;
    state.subscribe((s, before) => {
      if (s.measuredSizes !== before.measuredSizes) commits += 1;
    });
    let sent = 0;
    const reportNewBoxes = () => {
      for (const id of state.getState().drawnIds) {
        if (reported.has(id)) continue;
        reported.add(id);
        canvas.reportSize(id, 123, 45);
        sent += 1;
      }
    };
    reportNewBoxes();
    while (frames.pending() > 0) {
      vi.advanceTimersByTime(100);
      frames.next();
      reportNewBoxes();
    }
    expect(commits).toBe(0);
    vi.advanceTimersByTime(100);
    expect(commits).toBe(1);
    expect(sent).toBeGreaterThan(MOUNT_BATCH);
    expect(state.getState().measuredSizes.size).toBe(sent);
  });

  it('a pan to and fro within the band from a view at rest mounts and drops nothing', () => {
    const frames = steppedFrames();
    const { state, view } = setup(5000, frames.timers);
    const settle = () => {
      vi.advanceTimersByTime(VIEW_SETTLE_MS);
      while (frames.pending() > 0) frames.next();
    };
    settle();
    // A short pan, then rest: the drawn set is centred on the view again.
    for (let i = 0; i < 20; i++) view.panBy(-6, -4);
    settle();
    const drawn = state.getState().drawnIds;
    // To and fro by nearly the band across, and up and down by a third of it.
    const reach = CULLING_BAND_PX - 10;
    const steps = [
      ...Array<[number, number]>(reach / 5).fill([-5, -2]),
      ...Array<[number, number]>(reach / 5).fill([5, 2]),
      ...Array<[number, number]>(reach / 5).fill([5, 0]),
      ...Array<[number, number]>(reach / 5).fill([-5, 0]),
    ];
    for (const [dx, dy] of steps) {
      view.panBy(dx, dy);
      expect(frames.pending()).toBe(0);
      expect(state.getState().drawnIds).toBe(drawn);
    }
  });

  it('mounts what enters only the band in batches, one per frame, and what enters the margin at once', () => {
    const frames = steppedFrames();
    const { state, view, exact } = setup(5000, frames.timers);
    view.fitAll();
    view.zoomAt(W / 2, H / 2, 2);
    // At rest the zoomed-in view is culled to its own smaller set.
    vi.advanceTimersByTime(VIEW_SETTLE_MS);
    while (frames.pending() > 0) frames.next();
    const before = new Set(state.getState().drawnIds);
    view.zoomAt(W / 2, H / 2, 0.5);
    const first = state.getState().drawnIds;
    const drawnSet = new Set(first);
    expect(exact().filter((id) => !drawnSet.has(id))).toEqual([]);
    let batches = 0;
    let last = first;
    while (frames.pending() > 0) {
      frames.next();
      const now = state.getState().drawnIds;
      const added = now.filter((id) => !new Set(last).has(id)).length;
      expect(added).toBeLessThanOrEqual(MOUNT_BATCH);
      last = now;
      batches += 1;
    }
    expect(batches).toBeGreaterThan(0);
    expect(last.filter((id) => !before.has(id)).length).toBeGreaterThan(
      first.filter((id) => !before.has(id)).length,
    );
  });
});

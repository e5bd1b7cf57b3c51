// The steps of one measured round, shared by the Chromium side and the desktop program, so both engines
// go through the same views, gestures and frame counts. A driver gives `evaluate(fn, arg)` (runs an
// in-page function), `press(chord)` (a key with modifiers, e.g. "Control+o") and `clickAt(x, y)` (a primary
// press and release at a window point; never a scroll into view, which would move an overflow-hidden view).
import {
  armInputToShown,
  armKeyToNewBox,
  boxCentre,
  canvasView,
  firstDrawnAt,
  geometry,
  keyToNewBoxResult,
  mapExtent,
  waitSettled,
  wheelAt,
  wheelFrames,
} from './inPage.mjs';

export const PAN_FRAMES = 200;
export const WARMUP_FRAMES = 20;
export const ADD_CHILD_REPEATS = 5;
/**
 * A page is settled once nothing has changed for this long, which covers our 60 ms size batch and the layout
 * after it; the time reported is that of the last change, so the wait itself never counts.
 */
export const QUIET_MS = 400;
export const SETTLE_TIMEOUT_MS = 120_000;
const KEY_TIMEOUT_MS = 20_000;

/** How each view marks its viewport and its topic boxes. */
export const OURS = {
  viewport: '.qv-viewport',
  boxClass: 'qv-node',
  idAttr: 'data-node-id',
  idPrefix: '',
  root: (rootId) => `.qv-node[data-node-id="${rootId}"]`,
  topic: (id) => `.qv-canvas > .qv-node[data-node-id="${id}"]`,
  selected: (id) => `.qv-canvas > .qv-node.is-selected[data-node-id="${id}"]`,
  text: (id) => `.qv-canvas > .qv-node[data-node-id="${id}"] .qv-node__text`,
  editing: '.qv-node.is-editing',
};
export const PEER = {
  viewport: '.map-container',
  boxClass: 'me-tpc',
  idAttr: 'data-nodeid',
  idPrefix: 'me',
  root: () => '.me-root .me-tpc',
  topic: (id) => `.me-tpc[data-nodeid="me${id}"]`,
  selected: (id) => `.me-tpc.selected[data-nodeid="me${id}"]`,
  text: (id) => `.me-tpc[data-nodeid="me${id}"] > .text`,
  editing: '#input-box',
};

// No key sets our scale back to exactly 1 once a large map is fitted (Ctrl+0 fits), so scale 1 is reached from
// the lower zoom limit with the page's own zoom steps: six Ctrl+wheel steps (x 1/0.92) and ten Ctrl+= presses
// (x 1.15) give 1.0008, the same for every map, in both engines.
const MIN_SCALE = 0.15;
const ZOOM_OUT_TO_LIMIT = 40;
const WHEEL_STEPS_IN = 6;
const KEY_STEPS_IN = 10;
export const SCALE_ONE = MIN_SCALE * (1 / 0.92) ** WHEEL_STEPS_IN * 1.15 ** KEY_STEPS_IN;

export function quantile(xs, q) {
  const sorted = [...xs].sort((a, b) => a - b);
  if (sorted.length === 0) return NaN;
  const pos = (sorted.length - 1) * q;
  const lo = Math.floor(pos);
  const hi = Math.ceil(pos);
  return sorted[lo] + (sorted[hi] - sorted[lo]) * (pos - lo);
}

export const median = (xs) => quantile(xs, 0.5);

export function settle(drv, view, ready = {}) {
  return drv.evaluate(waitSettled, {
    ready: { boxClass: view.boxClass, ...ready },
    quietMs: QUIET_MS,
    timeoutMs: SETTLE_TIMEOUT_MS,
  });
}

function summarise(run) {
  return {
    median: median(run.frames),
    p95: quantile(run.frames, 0.95),
    boxesMin: run.boxesMin,
    boxesMax: run.boxesMax,
    added: run.added,
    removed: run.removed,
  };
}

/**
 * From the file's arrival (`fileAt`) to the first frame that showed every box now in the view with its text,
 * fully faded in; an error when the view shows no box drawn since the open.
 */
export async function firstDrawnMs(drv, view, fileAt) {
  const drawn = await drv.evaluate(firstDrawnAt, { viewport: view.viewport, boxClass: view.boxClass });
  if (drawn.at < 0 || drawn.unknown > 0 || drawn.boxes === 0)
    throw new Error(`the view's boxes were not seen drawn (${drawn.boxes} boxes, ${drawn.unknown} unseen)`);
  return drawn.at - fileAt;
}

/** A warm-up pan, then the measured pan and zoom, each from a settled page. */
export async function gestureFigures(drv, view) {
  const wheel = (kind, frames) =>
    drv.evaluate(wheelFrames, { target: view.viewport, kind, frames, boxClass: view.boxClass });
  await settle(drv, view);
  await wheel('pan', WARMUP_FRAMES);
  await settle(drv, view);
  const pan = summarise(await wheel('pan', PAN_FRAMES));
  await settle(drv, view);
  const zoom = summarise(await wheel('zoom', PAN_FRAMES));
  await settle(drv, view);
  return { pan, zoom };
}

/** Our view at SCALE_ONE with the central topic in the middle, reached through wheel and keys only. */
export async function oursToScaleOne(drv, rootId) {
  const box = OURS.root(rootId);
  const at = async () => {
    const g = await drv.evaluate(geometry, { viewport: OURS.viewport, box });
    if (!g.box) throw new Error('the central topic is not drawn');
    return g;
  };
  let g = await at();
  await drv.evaluate(wheelAt, {
    target: OURS.viewport,
    ...g.box,
    zoomSteps: -ZOOM_OUT_TO_LIMIT,
    dx: 0,
    dy: 0,
  });
  g = await at();
  await drv.evaluate(wheelAt, { target: OURS.viewport, ...g.box, zoomSteps: WHEEL_STEPS_IN, dx: 0, dy: 0 });
  for (let i = 0; i < KEY_STEPS_IN; i++) await drv.press('Control+=');
  await settle(drv, OURS);
  g = await at();
  const centre = { x: g.viewport.x + g.viewport.width / 2, y: g.viewport.y + g.viewport.height / 2 };
  await drv.evaluate(wheelAt, {
    target: OURS.viewport,
    ...centre,
    zoomSteps: 0,
    dx: g.box.x - centre.x,
    dy: g.box.y - centre.y,
  });
  const { scale } = await drv.evaluate(canvasView);
  if (Math.abs(scale - SCALE_ONE) > 1e-5)
    throw new Error(`our view reached scale ${scale}, not ${SCALE_ONE}`);
  await settle(drv, OURS);
  return scale;
}

/** Puts our view back where it is now, by a plain wheel of the distance it has moved since. */
export async function oursViewKeeper(drv) {
  const start = await drv.evaluate(canvasView, null);
  return async () => {
    const now = await drv.evaluate(canvasView, null);
    const { viewport: v } = await drv.evaluate(geometry, { viewport: OURS.viewport, box: OURS.viewport });
    await drv.evaluate(wheelAt, {
      target: OURS.viewport,
      x: v.x + v.width / 2,
      y: v.y + v.height / 2,
      zoomSteps: 0,
      dx: now.tx - start.tx,
      dy: now.ty - start.ty,
    });
  };
}

/**
 * Time from Tab on the selected central topic to the frame that shows its new child, `repeats` times. Both
 * views bring a new topic into view, so `restoreView` returns to the central topic before each press.
 */
export async function addChildTimes(drv, view, rootSelector, restoreView, repeats = ADD_CHILD_REPEATS) {
  const times = [];
  for (let i = 0; i < repeats; i++) {
    await drv.press('Escape');
    await settle(drv, view);
    await restoreView();
    await settle(drv, view);
    const { box } = await drv.evaluate(geometry, { viewport: view.viewport, box: rootSelector });
    if (!box) throw new Error('the central topic is not drawn');
    await drv.clickAt(box.x, box.y);
    await settle(drv, view);
    await drv.evaluate(armKeyToNewBox, { boxClass: view.boxClass });
    await drv.press('Tab');
    times.push(await drv.evaluate(keyToNewBoxResult, { timeoutMs: KEY_TIMEOUT_MS }));
    await settle(drv, view);
  }
  await drv.press('Escape');
  return median(times);
}

/** The map's size at scale 1 in canvas pixels, or null when the view does not show it. */
export function extentOf(drv, which) {
  return drv.evaluate(mapExtent, { which });
}

/** The time from an input to the frame that shows its answer, as armed by `arm` just before `act`. */
async function inputToShown(drv, arm, act) {
  await drv.evaluate(armInputToShown, arm);
  await act();
  return drv.evaluate(keyToNewBoxResult, { timeoutMs: KEY_TIMEOUT_MS });
}

/**
 * Selecting, renaming and adding a topic, each from its click or key to the frame that shows it, on every
 * topic of `ids` drawn in the view (its first text line pressed): the median of each. A rename's time runs
 * from the Enter that ends the typed name; an added topic is left with Escape.
 */
export async function editTimes(drv, view, ids, type) {
  const times = { select: [], rename: [], add: [] };
  for (const [i, id] of ids.entries()) {
    await drv.press('Escape');
    await settle(drv, view);
    const at = await drv.evaluate(boxCentre, { selector: view.topic(id), viewport: view.viewport });
    if (!at) continue;
    const arm = (event, selector, text = null) => ({ event, selector, text, absent: view.editing });
    times.select.push(
      await inputToShown(drv, arm('pointerdown', view.selected(id)), () => drv.clickAt(at.x, at.y)),
    );
    await settle(drv, view);
    await drv.press('F2');
    const name = `renamed ${i + 1}`;
    await type(name);
    times.rename.push(await inputToShown(drv, arm('keydown', view.text(id), name), () => drv.press('Enter')));
    await settle(drv, view);
    await drv.evaluate(armKeyToNewBox, { boxClass: view.boxClass });
    await drv.press('Tab');
    times.add.push(await drv.evaluate(keyToNewBoxResult, { timeoutMs: KEY_TIMEOUT_MS }));
    await settle(drv, view);
  }
  await drv.press('Escape');
  if (times.select.length === 0) throw new Error('none of the topics was drawn in the view');
  return { selectMs: median(times.select), renameMs: median(times.rename), addMs: median(times.add) };
}

import { computeLayout, type LayoutResult, type MeasuredSizes } from '../../layout';
import type { DocStore, MapDocument } from '../../model';
import { copyMakersStarted, sharedCopies } from '../pictures/pageCopies';
import {
  copiesOfDrawing,
  hasPictures,
  prepareCopies,
  soonest,
  WORKERS_START_WAIT_MS,
} from '../pictures/preparePictures';
import { visibleNodeIds } from '../topics/shownTopics';
import { centeredView, ensureVisibleView } from '../viewport/viewOperations';
import {
  fitTo,
  panBy as panView,
  zoomAt as zoomView,
  type ViewSize,
  type Viewport,
} from '../viewport/viewport';
import type { CanvasStore } from './canvasStore';
import type { EditorView } from './editor';
import { lastOf } from './lastOf';

const layoutOf = lastOf((doc: MapDocument, measured: MeasuredSizes) => computeLayout(doc, measured));
let lastShown: { doc: MapDocument; ids: readonly string[] } | null = null;

/** The layout of a document with these sizes; the same object for the same inputs, wherever it is asked. */
export function layoutFor(doc: MapDocument, measured: MeasuredSizes): LayoutResult {
  return layoutOf(doc, measured);
}

/** The shown topics of a document; the same array for the same document. */
export function shownIdsFor(doc: MapDocument): readonly string[] {
  if (lastShown?.doc !== doc) lastShown = { doc, ids: visibleNodeIds(doc) };
  return lastShown.ids;
}

/** The view operations over the document store and the canvas state, read when called. */
export function createEditorView(store: DocStore, canvas: CanvasStore): EditorView {
  const layout = () => layoutFor(store.getState().doc, canvas.getState().measuredSizes);
  const shownIds = () => shownIdsFor(store.getState().doc);
  const size = (): ViewSize => {
    const el = canvas.getState().viewportEl;
    return el ? { w: el.clientWidth, h: el.clientHeight } : { w: window.innerWidth, h: window.innerHeight };
  };
  const setView = (next: Viewport) => {
    const ok = [next.tx, next.ty, next.scale].every(Number.isFinite) && next.scale > 0;
    if (ok && next !== canvas.getState().viewport) canvas.setState({ viewport: next });
  };
  // Hidden topics (no place among the shown ones) are left alone.
  let shownSet = { ids: [] as readonly string[], set: new Set<string>() };
  const isShown = (id: string) => {
    const ids = shownIds();
    if (shownSet.ids !== ids) shownSet = { ids, set: new Set(ids) };
    return shownSet.set.has(id);
  };

  let preparing = 0;

  const ensureNodeVisible = (id: string) => {
    if (isShown(id)) setView(ensureVisibleView(canvas.getState().viewport, layout(), id, size()));
  };

  let pendingReveal: string | null = null;
  let unwatch: (() => void) | null = null;
  const tryReveal = () => {
    const id = pendingReveal;
    if (id === null || !layout().positions.has(id)) return;
    pendingReveal = null;
    unwatch?.();
    unwatch = null;
    ensureNodeVisible(id);
  };

  return {
    viewport: () => canvas.getState().viewport,
    size,
    layout,
    shownIds,
    fitAll: () => canvas.setState({ viewport: fitTo(layout().bbox, size()) }),
    preparePictures: (doc, atScale) => {
      if (!hasPictures(doc)) return Promise.resolve();
      // Unless told, the view the document is fitted to when it becomes the active one.
      const scale = atScale ?? fitTo(layoutFor(doc, canvas.getState().measuredSizes).bbox, size()).scale;
      const wanted = copiesOfDrawing(doc, shownIdsFor(doc), scale, window.devicePixelRatio);
      const made = prepareCopies(sharedCopies(), wanted);
      if (made === null) return Promise.resolve();
      preparing += 1;
      canvas.setState({ picturesPending: true });
      void made.then(() => {
        preparing -= 1;
        if (preparing === 0) canvas.setState({ picturesPending: false });
      });
      return soonest(copyMakersStarted(), WORKERS_START_WAIT_MS);
    },
    zoomAt: (x, y, factor) => canvas.setState((s) => ({ viewport: zoomView(s.viewport, x, y, factor) })),
    panBy: (dx, dy) => canvas.setState((s) => ({ viewport: panView(s.viewport, dx, dy) })),
    reveal: (id) => {
      pendingReveal = id;
      // A topic without a place yet is brought into view by the change that places it.
      if (!unwatch) {
        const offDoc = store.subscribe(tryReveal);
        const offCanvas = canvas.subscribe(tryReveal);
        unwatch = () => {
          offDoc();
          offCanvas();
        };
      }
      tryReveal();
    },
    ensureNodeVisible,
    centerOnNode: (id) => {
      const next = isShown(id) ? centeredView(canvas.getState().viewport, layout(), id, size()) : undefined;
      if (!next) return;
      setView(next);
      store.getState().select(id);
    },
  };
}

import type { DocStore } from '../../model';
import { LeavingLayer } from '../animation/leavingPicture';
import { TopicAnimations } from '../animation/topicAnimations';
import { watchDrawnTopics } from '../culling/drawnTopics';
import { BoxSizeObserver } from '../measuring/boxSizeObserver';
import { FirstDrawing, replacesDocument } from '../measuring/firstDrawing';
import { SizeBatcher } from '../measuring/sizeBatcher';
import { createCanvasStore, type CanvasState } from './canvasStore';
import type { EditorCanvas, EditorView } from './editor';
import { createEditorView, layoutFor } from './editorView';
import type { EditorTimers } from './timers';

/** The canvas part of the editor: its state, the view operations, size batching and animations. */
export function createEditorCanvas(
  store: DocStore,
  timers: EditorTimers,
  initial: Partial<CanvasState> = {},
): { canvas: EditorCanvas; view: EditorView } {
  const state = createCanvasStore(initial);
  const batcher = new SizeBatcher(
    (measuredSizes) => state.setState({ measuredSizes }),
    state.getState().measuredSizes,
    timers,
    (id) => layoutFor(store.getState().doc, state.getState().measuredSizes).measurements.get(id),
  );
  const leavingLayer = new LeavingLayer(state, timers);
  const animations = new TopicAnimations({ store, timers }, state, leavingLayer);
  const firstDrawing = new FirstDrawing(state, timers, () => batcher.commitNow());
  const sizes = new BoxSizeObserver(() => firstDrawing.measured());
  const canvas: EditorCanvas = {
    state,
    reportSize: (id, width, height, forced = false) => batcher.report(id, width, height, forced),
    observeSize: (el, onSize) => sizes.observe(el, onSize),
    drawn: () => firstDrawing.drawn(),
    attachLeavingLayer: leavingLayer.attach,
    deleteWithAnimation: () => animations.deleteWithAnimation(),
    toggleCollapseAnimated: (id) => animations.toggleCollapseAnimated(id),
    stagger: (ids) => animations.stagger(ids),
    dispose: () => {
      batcher.dispose();
      animations.dispose();
      firstDrawing.dispose();
    },
  };
  const view = createEditorView(store, state);
  // A newly active document is fitted before its boxes are culled and drawn (this listener comes first), so
  // its first drawn set is the one its view shows, and the viewport's size is read before the new boxes
  // enter the page and would have to be laid out for the read.
  // A map put in place (a tab switched to, a restore, a recovery as much as an open) is first drawn from
  // its pictures' copies, hidden until they are made, rather than from the originals.
  store.subscribe((s, before) => {
    if (s.doc.id !== before.doc.id) view.fitAll();
    if (!replacesDocument(s, before)) return;
    firstDrawing.begin();
    void view.preparePictures(s.doc, state.getState().viewport.scale);
  });
  // Lives as long as the editor: a dispose leaves the canvas usable.
  watchDrawnTopics(store, state, timers, (mounting) => (mounting ? batcher.pause() : batcher.resume()));
  // Pan and zoom steps hold the size flushes until the gesture settles.
  const gestureStep =
    <A extends unknown[]>(step: (...args: A) => void) =>
    (...args: A) => {
      batcher.holdFor();
      step(...args);
    };
  return { canvas, view: { ...view, panBy: gestureStep(view.panBy), zoomAt: gestureStep(view.zoomAt) } };
}

import './CanvasView.css';
import { useCallback, useLayoutEffect, useMemo, useRef } from 'react';
import type { PointerEvent as ReactPointerEvent } from 'react';
import { useStore } from 'zustand';
import { getPalette } from '../layout';
import { MemoConnectorLayer } from './connectors/ConnectorLayer';
import { useCanvasDrag } from './drag/useCanvasDrag';
import type { CanvasState } from './editor/canvasStore';
import { dialogOpen } from './editor/uiStore';
import { useCanvasState, useEditor } from './editor/EditorContext';
import { MemoNodeLayer } from './node/NodeLayer';
import { MemoPerfHud } from './perf/PerfHud';
import { READOUT_REST_MS } from './perf/restingReadout';
import { useRestingCanvasValue } from './perf/useRestingCanvasValue';
import { useLayout, useRenderedNodeIds, useSearchMarks, useShownIds } from './topics/useTopics';
import { usePanZoomGestures } from './viewport/usePanZoomGestures';
import { useViewportElement } from './viewport/useViewportElement';
import { canvasTransform, type Viewport } from './viewport/viewport';

const PRIMARY_BUTTON = 0;
/** Below this scale a resting box's shadow spans under a pixel, and the canvas marks itself zoomed out. */
const RESTING_SHADOW_MIN_SCALE = 0.4;

/** The viewport with the pannable, zoomable canvas: connectors, the drawn topic boxes and the overlay. */
export function CanvasView() {
  const editor = useEditor();
  const doc = useStore(editor.store, (s) => s.doc);
  const selectedIds = useStore(editor.store, (s) => s.selectedIds);
  const editingId = useStore(editor.store, (s) => s.editingId);
  const dragState = useCanvasState((s) => s.dragState);
  const enterDelays = useCanvasState((s) => s.enterDelays);
  const layout = useLayout();
  const shownIds = useShownIds();
  const renderedIds = useRenderedNodeIds();
  const connectors = useCanvasState((s) => s.drawnConnectors);
  const picturesPending = useCanvasState((s) => s.picturesPending);
  const { hitSet, currentHitId } = useSearchMarks();
  const palette = useMemo(() => getPalette(doc.theme?.palette), [doc.theme?.palette]);
  const startNodeDrag = useCanvasDrag();
  const { ref, el } = useViewportElement();
  const covered = useCallback(() => dialogOpen(editor.ui.getState()), [editor]);
  const { isPanning } = usePanZoomGestures(el, editor.view.zoomAt, editor.view.panBy, covered);
  const canvasRef = useRef<HTMLDivElement>(null);
  const leavingRef = useCallback(
    (el: HTMLDivElement | null) => editor.canvas.attachLeavingLayer(el),
    [editor],
  );

  // The view moves the canvas as one composited transform, written here rather than by a redraw.
  useLayoutEffect(() => {
    const canvasEl = canvasRef.current;
    if (!canvasEl) return undefined;
    let shown: Viewport | null = null;
    let rest: unknown = null;
    const { timers } = editor;
    // While the view moves the canvas is marked moving, and resting boxes leave out their shadow: where
    // the engine paints on the CPU it blurs that shadow for every box in every frame (half a pan's frame
    // at scale 1). It is back once the view has rested as long as the readouts wait.
    const rested = () => {
      rest = null;
      canvasEl.classList.remove('is-moving');
    };
    const apply = (view: Viewport) => {
      if (view === shown) return;
      if (shown !== null) {
        canvasEl.classList.add('is-moving');
        if (rest !== null) timers.clearTimeout(rest);
        rest = timers.setTimeout(rested, READOUT_REST_MS);
      }
      shown = view;
      canvasEl.style.transform = canvasTransform(view);
      canvasEl.classList.toggle('is-zoomed-out', view.scale < RESTING_SHADOW_MIN_SCALE);
    };
    apply(editor.canvas.state.getState().viewport);
    const unsubscribe = editor.canvas.state.subscribe((s) => apply(s.viewport));
    return () => {
      unsubscribe();
      if (rest !== null) timers.clearTimeout(rest);
    };
  }, [editor]);

  // A map drawn anew ends its first drawing once its boxes are on the page and measured.
  useLayoutEffect(() => editor.canvas.drawn(), [editor, doc, renderedIds]);

  // Created once per editor, so the memoised boxes are not redrawn by a redraw of this view alone.
  const handlers = useMemo(
    () => ({
      onAddChild: (id: string) => {
        const added = editor.store.getState().addChild(id);
        if (added) editor.view.reveal(added);
      },
      onOpenNote: (id: string) => editor.ui.getState().openNote(id),
    }),
    [editor],
  );

  const onPointerDown = (e: ReactPointerEvent<HTMLDivElement>) => {
    if (e.button !== PRIMARY_BUTTON) return;
    if (e.target instanceof Element && e.target.closest('.qv-node')) return;
    editor.store.getState().select(null);
  };

  return (
    <div
      ref={ref}
      className={['qv-viewport', isPanning && 'is-panning', picturesPending && 'is-preparing']
        .filter(Boolean)
        .join(' ')}
      onPointerDown={onPointerDown}
    >
      <div className="qv-canvas" ref={canvasRef}>
        <MemoConnectorLayer connectors={connectors} layout={layout} />
        {/* What has just left the map, fading under the boxes that stay; its copies are no topics. */}
        <div className="qv-leaving" ref={leavingRef} aria-hidden="true" inert />
        <MemoNodeLayer
          ids={renderedIds}
          nodes={doc.nodes}
          positions={layout.positions}
          selectedIds={selectedIds}
          editingId={editingId}
          dragOverId={dragState?.overId ?? null}
          draggingId={dragState?.nodeId ?? null}
          enterDelays={enterDelays}
          hitSet={hitSet}
          currentHitId={currentHitId}
          palette={palette}
          onMeasured={editor.canvas.reportSize}
          onPointerDownNode={startNodeDrag}
          onAddChild={handlers.onAddChild}
          onOpenNote={handlers.onOpenNote}
          onToggleCollapse={editor.canvas.toggleCollapseAnimated}
          onRequestLink={editor.flows.requestLink}
        />
      </div>
      <HudAtScale nodeCount={shownIds.length} />
    </div>
  );
}

const selectScale = (s: CanvasState) => s.viewport.scale;

/**
 * The overlay follows the zoom on its own, so a pan or zoom never redraws the canvas view; its zoom shows once
 * the view rests, since a changed text beside the map widens what the engine repaints in each frame.
 */
function HudAtScale({ nodeCount }: { nodeCount: number }) {
  const editor = useEditor();
  const scale = useRestingCanvasValue(selectScale);
  return <MemoPerfHud nodeCount={nodeCount} scale={scale} clock={editor.timers} />;
}

import './CanvasView.css';
import { useMemo } from 'react';
import type { PointerEvent as ReactPointerEvent } from 'react';
import { useStore } from 'zustand';
import { getPalette } from '../layout';
import { MemoConnectorLayer } from './connectors/ConnectorLayer';
import { useCanvasDrag } from './drag/useCanvasDrag';
import { useCanvasState, useEditor } from './editor/EditorContext';
import { MemoNodeLayer } from './node/NodeLayer';
import { MemoPerfHud } from './perf/PerfHud';
import { useLayout, useRenderedNodeIds, useSearchMarks, useShownIds } from './topics/useTopics';
import { usePanZoomGestures } from './viewport/usePanZoomGestures';
import { useViewportElement } from './viewport/useViewportElement';
import { canvasTransform } from './viewport/viewport';

const PRIMARY_BUTTON = 0;

/** The viewport with the pannable, zoomable canvas: connectors, the drawn topic boxes and the overlay. */
export function CanvasView() {
  const editor = useEditor();
  const doc = useStore(editor.store, (s) => s.doc);
  const selectedIds = useStore(editor.store, (s) => s.selectedIds);
  const editingId = useStore(editor.store, (s) => s.editingId);
  const view = useCanvasState((s) => s.viewport);
  const dragState = useCanvasState((s) => s.dragState);
  const leavingIds = useCanvasState((s) => s.leavingIds);
  const enterDelays = useCanvasState((s) => s.enterDelays);
  const layout = useLayout();
  const shownIds = useShownIds();
  const renderedIds = useRenderedNodeIds();
  const { hitSet, currentHitId } = useSearchMarks();
  const palette = useMemo(() => getPalette(doc.theme?.palette), [doc.theme?.palette]);
  const startNodeDrag = useCanvasDrag();
  const { ref, el } = useViewportElement();
  const { isPanning } = usePanZoomGestures(el, editor.view.zoomAt, editor.view.panBy);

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
      className={isPanning ? 'qv-viewport is-panning' : 'qv-viewport'}
      onPointerDown={onPointerDown}
    >
      <div className="qv-canvas" style={{ transform: canvasTransform(view) }}>
        <MemoConnectorLayer doc={doc} layout={layout} />
        <MemoNodeLayer
          ids={renderedIds}
          nodes={doc.nodes}
          positions={layout.positions}
          selectedIds={selectedIds}
          editingId={editingId}
          dragOverId={dragState?.overId ?? null}
          draggingId={dragState?.nodeId ?? null}
          leavingIds={leavingIds}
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
      <MemoPerfHud nodeCount={shownIds.length} scale={view.scale} clock={editor.timers} />
    </div>
  );
}

import { useMemo } from 'react';
import { useStore } from 'zustand';
import { useCanvasState, useEditor, useUi } from '../../canvas/editor/EditorContext';
import { useLayout } from '../../canvas/topics/useTopics';
import { NotePopover } from './NotePopover';

/** The note popover of the topic the ui store names, beside that topic. */
export function NoteContainer() {
  const nodeId = useUi((s) => s.noteNodeId);
  // Closed, it follows neither the view nor the document, so a pan or an edit draws nothing here.
  return nodeId === null ? null : <OpenNote nodeId={nodeId} />;
}

function OpenNote({ nodeId }: { nodeId: string }) {
  const editor = useEditor();
  const doc = useStore(editor.store, (s) => s.doc);
  const layout = useLayout();
  const viewport = useCanvasState((s) => s.viewport);
  const containerEl = useCanvasState((s) => s.viewportEl);
  const actions = useMemo(() => editor.store.getState(), [editor]);
  return (
    <NotePopover
      open
      nodeId={nodeId}
      doc={doc}
      layout={layout}
      viewport={viewport}
      containerEl={containerEl}
      actions={actions}
      onClose={() => editor.ui.getState().closeNote()}
    />
  );
}

import { useMemo } from 'react';
import { useStore } from 'zustand';
import { useEditor } from '../../canvas/editor/EditorContext';
import { imageIntake } from '../../storage/images';
import { NodeInspector, type InspectorActions } from './NodeInspector';

/** Shows and edits the last selected topic, in the column right of the canvas. */
export function InspectorContainer() {
  const editor = useEditor();
  const doc = useStore(editor.store, (s) => s.doc);
  const nodeId = useStore(editor.store, (s) => [...s.selectedIds].at(-1) ?? null);
  const actions = useMemo<InspectorActions>(() => editor.store.getState(), [editor]);
  return (
    <NodeInspector
      doc={doc}
      nodeId={nodeId}
      actions={actions}
      onPickImage={imageIntake.pickImage}
      onClose={() => editor.ui.getState().close('inspector')}
    />
  );
}

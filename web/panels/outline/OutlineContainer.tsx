import { useCallback, useMemo } from 'react';
import { useStore } from 'zustand';
import { useEditor } from '../../canvas/editor/EditorContext';
import { OutlinePanel, type OutlineActions } from './OutlinePanel';

/** The outline of the active document, in the column left of the canvas. */
export function OutlineContainer() {
  const editor = useEditor();
  const doc = useStore(editor.store, (s) => s.doc);
  const selectedIds = useStore(editor.store, (s) => s.selectedIds);
  const selectedId = useMemo(() => [...selectedIds].at(-1) ?? null, [selectedIds]);
  // The store's actions never change, so the rows are not redrawn for them.
  const actions = useMemo<OutlineActions>(() => editor.store.getState(), [editor]);
  const onSelect = useCallback(
    (id: string) => {
      editor.store.getState().select(id);
      editor.view.centerOnNode(id);
    },
    [editor],
  );
  return (
    <OutlinePanel
      doc={doc}
      selectedIds={selectedIds}
      selectedId={selectedId}
      actions={actions}
      onSelect={onSelect}
    />
  );
}

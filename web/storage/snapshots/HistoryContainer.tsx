import { useCallback } from 'react';
import { useStore } from 'zustand';
import { useEditor, useUi } from '../../canvas/editor/EditorContext';
import type { HistoryWork } from './historyWork';
import { HistoryModal } from './HistoryModal';

/** The history dialog of the active document; a restore goes through the editor's flow. */
export function HistoryContainer({ onWork }: { onWork?: (kind: HistoryWork) => () => void }) {
  const editor = useEditor();
  const open = useUi((s) => s.historyOpen);
  const doc = useStore(editor.store, (s) => s.doc);
  const onClose = useCallback(() => editor.ui.getState().close('history'), [editor]);
  return (
    <HistoryModal
      open={open}
      onClose={onClose}
      doc={doc}
      onRestore={editor.flows.restoreSnapshot}
      onWork={onWork}
    />
  );
}

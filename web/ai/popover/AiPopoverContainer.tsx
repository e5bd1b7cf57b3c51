import { useCallback, useMemo } from 'react';
import { useStore } from 'zustand';
import { useEditor, useUi } from '../../canvas/editor/EditorContext';
import { AiAssistantPopover, type AssistantActions } from './AiAssistantPopover';

/** The assistant as the editor holds it: mounted while closed, so a run outlives a closing. */
export function AiPopoverContainer() {
  const editor = useEditor();
  const open = useUi((s) => s.aiPopoverOpen);
  const doc = useStore(editor.store, (s) => s.doc);
  const selectedIds = useStore(editor.store, (s) => s.selectedIds);
  const onClose = useCallback(() => editor.ui.getState().close('aiPopover'), [editor]);
  const onOpenAiSettings = useCallback(() => editor.ui.getState().open('aiSettings'), [editor]);
  // Read from the store when a reply ends, so a result lands on the document active by then.
  const actions = useMemo<AssistantActions>(
    () => ({
      aiAddChildren: (parentId, texts) => editor.store.getState().aiAddChildren(parentId, texts),
      aiRenameNode: (id, text) => editor.store.getState().aiRenameNode(id, text),
      activeDoc: () => editor.store.getState().doc,
    }),
    [editor],
  );
  return (
    <AiAssistantPopover
      open={open}
      onClose={onClose}
      onOpenAiSettings={onOpenAiSettings}
      doc={doc}
      selectedIds={selectedIds}
      actions={actions}
    />
  );
}

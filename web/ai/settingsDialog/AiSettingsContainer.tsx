import { useCallback } from 'react';
import { useEditor, useUi } from '../../canvas/editor/EditorContext';
import { AiSettingsModal } from './AiSettingsModal';

/** The provider settings dialog, open while the editor's interface state says so. */
export function AiSettingsContainer() {
  const editor = useEditor();
  const open = useUi((s) => s.aiSettingsOpen);
  const onClose = useCallback(() => editor.ui.getState().close('aiSettings'), [editor]);
  return <AiSettingsModal open={open} onClose={onClose} />;
}

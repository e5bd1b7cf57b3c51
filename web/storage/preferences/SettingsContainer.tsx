import { useCallback } from 'react';
import { useEditor, useUi } from '../../canvas/editor/EditorContext';
import { SettingsModal } from './SettingsModal';
import type { UseSettings } from './useSettings';

/** The settings dialog over the root's preferences, which the autosave also follows. */
export function SettingsContainer({ preferences }: { preferences: UseSettings }) {
  const editor = useEditor();
  const open = useUi((s) => s.settingsOpen);
  const onClose = useCallback(() => editor.ui.getState().close('settings'), [editor]);
  return (
    <SettingsModal
      open={open}
      settings={preferences.settings}
      onChange={preferences.update}
      onReset={preferences.reset}
      onClose={onClose}
    />
  );
}

import { useMemo } from 'react';
import { useStore } from 'zustand';
import { useEditor, useUi } from '../../canvas/editor/EditorContext';
import { CommandPalette } from './CommandPalette';
import { paletteCommandSpecs } from './paletteCommands';

/** The command palette over the page: the registry's palette commands, then the document's topics. */
export function PaletteContainer() {
  const editor = useEditor();
  const open = useUi((s) => s.commandPaletteOpen);
  const doc = useStore(editor.store, (s) => s.doc);
  const commands = useMemo(() => paletteCommandSpecs(editor), [editor]);
  return (
    <CommandPalette
      open={open}
      onClose={() => editor.ui.getState().close('commandPalette')}
      doc={doc}
      commands={commands}
      onFocusNode={(id) => {
        editor.store.getState().select(id);
        editor.view.centerOnNode(id);
      }}
    />
  );
}

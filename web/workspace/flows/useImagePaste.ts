import { useEffect } from 'react';
import type { Editor } from '../../canvas/editor/editor';

/** Installs the window's paste handler: an image pasted outside fields goes onto the one selected topic. */
export function useImagePaste(editor: Editor): void {
  useEffect(() => {
    const onPaste = (event: ClipboardEvent) => void editor.flows.handleImagePaste(event);
    window.addEventListener('paste', onPaste);
    return () => window.removeEventListener('paste', onPaste);
  }, [editor]);
}

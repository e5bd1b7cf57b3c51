import { useEffect } from 'react';
import type { Editor } from '../../canvas/editor/editor';
import { handleAppKeyDown } from './keyTable';

/**
 * Installs the key table on the window (bubbling phase). Commands read the editor when a key acts,
 * so one listener serves for the life of the root.
 */
export function useAppKeyHandler(editor: Editor): void {
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => handleAppKeyDown(event, editor);
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [editor]);
}

import { useEffect, useRef } from 'react';
import { isImeKey } from './imeKeys';

/**
 * How an open dialog hears Escape:
 * - "first": on the window ahead of every other handler, and stopped there;
 * - "document": in the document's capture phase, and stopped there;
 * - "shared": on the window among the page's own handlers, which still act on it.
 * Its default is prevented in every case; a key that ends an input method's composition is left alone.
 */
export type DialogEscape = 'first' | 'document' | 'shared';

/** Listens only while `open`; the latest `onEscape` is called. */
export function useDialogEscape(open: boolean, onEscape: () => void, mode: DialogEscape): void {
  const handler = useRef(onEscape);
  useEffect(() => {
    handler.current = onEscape;
  });
  useEffect(() => {
    if (!open) return undefined;
    const target: EventTarget = mode === 'document' ? document : window;
    const capture = mode !== 'shared';
    const onKeyDown = (event: Event) => {
      const key = event as KeyboardEvent;
      if (key.key !== 'Escape' || isImeKey(key)) return;
      key.preventDefault();
      if (mode !== 'shared') key.stopImmediatePropagation();
      handler.current();
    };
    target.addEventListener('keydown', onKeyDown, capture);
    return () => target.removeEventListener('keydown', onKeyDown, capture);
  }, [open, mode]);
}

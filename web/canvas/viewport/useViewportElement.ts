import { useCallback, useEffect } from 'react';
import { useCanvasState, useEditor } from '../editor/EditorContext';

/**
 * The ref of the viewport element: it becomes the canvas state's `viewportEl` (so the gestures bind from
 * the drawing that knows it) and its client size is followed as `viewportSize`.
 */
export function useViewportElement(): { ref: (el: HTMLElement | null) => void; el: HTMLElement | null } {
  const canvas = useEditor().canvas.state;
  const el = useCanvasState((s) => s.viewportEl);
  const ref = useCallback((next: HTMLElement | null) => canvas.setState({ viewportEl: next }), [canvas]);
  useEffect(() => {
    if (!el) return undefined;
    const read = () => {
      const { width, height } = canvas.getState().viewportSize;
      if (width !== el.clientWidth || height !== el.clientHeight)
        canvas.setState({ viewportSize: { width: el.clientWidth, height: el.clientHeight } });
    };
    read();
    if (typeof ResizeObserver === 'undefined') return undefined;
    const observer = new ResizeObserver(read);
    observer.observe(el);
    return () => observer.disconnect();
  }, [el, canvas]);
  return { ref, el };
}

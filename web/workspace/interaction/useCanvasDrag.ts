import { useCallback, useEffect, useRef, useState } from 'react';
import { CanvasDrag, topicAtPoint, type DragHost, type DragState } from './canvasDrag';

export type DragStore = Omit<DragHost, 'onDragState' | 'topicAt'> & {
  topicAt?: DragHost['topicAt'];
};

export interface NodePress {
  button: number;
  clientX: number;
  clientY: number;
}

function hostOf(store: DragStore, onDragState: DragHost['onDragState']): DragHost {
  return { topicAt: (x, y) => topicAtPoint(document, x, y), ...store, onDragState };
}

/**
 * The canvas drag of topics: `startNodeDrag` is the boxes' press handler; the window's pointer moves and
 * release drive the drag, and a cancelled pointer or a blurred window ends it without a drop.
 */
export function useCanvasDrag(store: DragStore): {
  dragState: DragState | null;
  startNodeDrag: (id: string, press: NodePress) => void;
} {
  const [dragState, setDragState] = useState<DragState | null>(null);
  const [drag] = useState(() => new CanvasDrag(hostOf(store, setDragState)));
  useEffect(() => {
    drag.setHost(hostOf(store, setDragState));
  }, [drag, store]);
  const detach = useRef<(() => void) | null>(null);

  const startNodeDrag = useCallback(
    (id: string, press: NodePress) => {
      detach.current?.();
      if (!drag.press(id, press.button, press)) return;
      const onMove = (e: PointerEvent) => drag.move(e);
      const onUp = (e: PointerEvent) => {
        end();
        drag.release(e);
      };
      const onCancel = () => {
        end();
        drag.cancel();
      };
      const end = () => {
        window.removeEventListener('pointermove', onMove);
        window.removeEventListener('pointerup', onUp);
        window.removeEventListener('pointercancel', onCancel);
        window.removeEventListener('blur', onCancel);
        detach.current = null;
      };
      window.addEventListener('pointermove', onMove);
      window.addEventListener('pointerup', onUp);
      window.addEventListener('pointercancel', onCancel);
      window.addEventListener('blur', onCancel);
      detach.current = onCancel;
    },
    [drag],
  );

  useEffect(() => () => detach.current?.(), []);
  return { dragState, startNodeDrag };
}

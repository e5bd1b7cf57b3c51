import { useCallback, useEffect, useRef, useState } from 'react';
import { useEditor } from '../editor/EditorContext';
import { CanvasDrag, type TopicAt } from './canvasDrag';
import { trackPointer } from './trackPointer';

export interface NodePress {
  button: number;
  clientX: number;
  clientY: number;
}

/**
 * The canvas drag of topics: `startNodeDrag` is the boxes' press handler; the window's pointer moves and
 * release drive the drag, and a cancelled pointer or a blurred window ends it without a drop. The drag
 * in progress is published as the canvas state's `dragState`.
 */
export function useCanvasDrag(topicAt?: TopicAt): (id: string, press: NodePress) => void {
  const editor = useEditor();
  const [drag] = useState(() => new CanvasDrag(editor, editor.canvas.state, topicAt));
  const stopTracking = useRef<(() => void) | null>(null);

  const startNodeDrag = useCallback(
    (id: string, press: NodePress) => {
      stopTracking.current?.();
      if (!drag.press(id, press.button, press)) return;
      stopTracking.current = trackPointer({
        move: (event) => drag.move(event),
        release: (event) => {
          stopTracking.current = null;
          drag.release(event);
        },
        cancel: () => {
          stopTracking.current = null;
          drag.cancel();
        },
      });
    },
    [drag],
  );

  useEffect(() => () => stopTracking.current?.(), []);
  return startNodeDrag;
}

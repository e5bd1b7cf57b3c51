import { useEffect, useState } from 'react';
import type { CanvasState } from '../editor/canvasStore';
import { useEditor } from '../editor/EditorContext';
import { watchRestingReadout } from './restingReadout';

/**
 * A value of the canvas state for a readout: redrawn when it changes, but held while the view moves and
 * shown once it rests (see watchRestingReadout). `select` should keep its identity between drawings.
 */
export function useRestingCanvasValue<T>(select: (state: CanvasState) => T): T {
  const editor = useEditor();
  const store = editor.canvas.state;
  const [shown, setShown] = useState(() => select(store.getState()));
  useEffect(() => {
    const show = (value: T) => setShown(() => value);
    // What changed between the drawing and this effect.
    show(select(store.getState()));
    return watchRestingReadout(store, select, editor.timers, show);
  }, [store, select, editor.timers]);
  return shown;
}

import { useCallback, useMemo, useState } from 'react';
import {
  fitTo as fitBox,
  INITIAL_VIEWPORT,
  panBy as panView,
  zoomAt as zoomView,
  type Bounds,
  type ViewSize,
  type Viewport,
} from './viewport';

export interface ViewportControls {
  state: Viewport;
  panBy: (dx: number, dy: number) => void;
  zoomAt: (x: number, y: number, factor: number) => void;
  reset: () => void;
  fitTo: (box: Bounds, size: ViewSize, pad?: number) => void;
  setViewport: (partial: Partial<Viewport>) => void;
}

/** Every operation is a functional update, so several issued before one drawing compose. */
export function useViewport(initial?: Partial<Viewport>): ViewportControls {
  const [state, setState] = useState<Viewport>(() => ({ ...INITIAL_VIEWPORT, ...initial }));
  const panBy = useCallback((dx: number, dy: number) => setState((v) => panView(v, dx, dy)), []);
  const zoomAt = useCallback(
    (x: number, y: number, factor: number) => setState((v) => zoomView(v, x, y, factor)),
    [],
  );
  const reset = useCallback(() => setState(INITIAL_VIEWPORT), []);
  const fitTo = useCallback(
    (box: Bounds, size: ViewSize, pad?: number) => setState(fitBox(box, size, pad)),
    [],
  );
  const setViewport = useCallback(
    (partial: Partial<Viewport>) =>
      setState((v) => {
        const next = { ...v, ...partial };
        return [next.tx, next.ty, next.scale].every(Number.isFinite) && next.scale > 0 ? next : v;
      }),
    [],
  );
  return useMemo(
    () => ({ state, panBy, zoomAt, reset, fitTo, setViewport }),
    [state, panBy, zoomAt, reset, fitTo, setViewport],
  );
}

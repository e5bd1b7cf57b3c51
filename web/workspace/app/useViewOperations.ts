import { useCallback, useEffect, useMemo, useRef, type RefObject } from 'react';
import type { ViewportControls } from '../../canvas/viewport/useViewport';
import type { ViewSize, Viewport } from '../../canvas/viewport/viewport';
import type { LayoutResult } from '../../layout';
import { useDocStore } from '../../model';
import { centeredView, ensureVisibleView } from './viewOperations';

export interface ViewOperations {
  fitAll: () => void;
  ensureNodeVisible: (id: string) => void;
  /** Brings a topic to the middle, zoomed about as before, and selects it alone. */
  centerOnNode: (id: string) => void;
  viewSize: () => ViewSize;
}

/**
 * The application root's view operations. They read the layout and view as they are when called, so
 * handlers installed once can use them; hidden topics (no place among the shown ones) are left alone.
 */
export function useViewOperations(
  viewportRef: RefObject<HTMLElement | null>,
  controls: Pick<ViewportControls, 'fitTo' | 'setViewport'>,
  layout: LayoutResult,
  view: Viewport,
  shown: ReadonlySet<string>,
): ViewOperations {
  const latest = useRef({ layout, view, shown });
  useEffect(() => {
    latest.current = { layout, view, shown };
  });
  const { fitTo, setViewport } = controls;

  const viewSize = useCallback((): ViewSize => {
    const el = viewportRef.current;
    return el ? { w: el.clientWidth, h: el.clientHeight } : { w: window.innerWidth, h: window.innerHeight };
  }, [viewportRef]);

  const fitAll = useCallback(() => fitTo(latest.current.layout.bbox, viewSize()), [fitTo, viewSize]);

  const ensureNodeVisible = useCallback(
    (id: string) => {
      const { layout: l, view: v, shown: s } = latest.current;
      if (s.has(id)) setViewport(ensureVisibleView(v, l, id, viewSize()));
    },
    [setViewport, viewSize],
  );

  const centerOnNode = useCallback(
    (id: string) => {
      const { layout: l, view: v, shown: s } = latest.current;
      const next = s.has(id) ? centeredView(v, l, id, viewSize()) : undefined;
      if (!next) return;
      setViewport(next);
      useDocStore.getState().select(id);
    },
    [setViewport, viewSize],
  );

  return useMemo(
    () => ({ fitAll, ensureNodeVisible, centerOnNode, viewSize }),
    [fitAll, ensureNodeVisible, centerOnNode, viewSize],
  );
}

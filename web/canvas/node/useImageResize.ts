// Dragging an image's handle: the width follows the pointer and is stored once, on release.
import { useEffect, useRef, useState } from 'react';
import type { PointerEvent as ReactPointerEvent, RefObject } from 'react';
import type { MapNode } from '../../model/types';
import { trackPointer } from '../drag/trackPointer';
import { useEditor } from '../editor/EditorContext';
import { displayedImageWidth, resizedImageWidth } from './nodeAppearance';

const PRIMARY_BUTTON = 0;

export function useImageResize(
  node: MapNode,
  boxRef: RefObject<HTMLElement | null>,
): { resizeWidth: number | null; startResize(e: ReactPointerEvent<HTMLElement>): void } {
  const { store } = useEditor();
  const [resizeWidth, setResizeWidth] = useState<number | null>(null);
  const stopTracking = useRef<(() => void) | null>(null);
  useEffect(() => () => stopTracking.current?.(), []);

  const startResize = (e: ReactPointerEvent<HTMLElement>) => {
    if (e.button !== PRIMARY_BUTTON) return;
    e.stopPropagation();
    e.preventDefault();
    const box = boxRef.current;
    const startX = e.clientX;
    const startWidth = displayedImageWidth(node);
    // The zoom scales the box on screen; the width is stored in canvas pixels.
    const scale = box && box.offsetWidth > 0 ? box.getBoundingClientRect().width / box.offsetWidth : 1;
    let width: number | null = null;
    stopTracking.current?.();
    stopTracking.current = trackPointer({
      move: (ev) => {
        width = resizedImageWidth(startWidth, ev.clientX - startX, scale);
        setResizeWidth(width);
      },
      release: () => {
        stopTracking.current = null;
        if (width !== null) store.getState().setImageDisplayWidth(node.id, width);
        setResizeWidth(null);
      },
      cancel: () => {
        stopTracking.current = null;
        setResizeWidth(null);
      },
    });
  };

  return { resizeWidth, startResize };
}

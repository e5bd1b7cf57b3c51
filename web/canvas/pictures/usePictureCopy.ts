// The URL a box draws its picture from, for the size it is drawn at while the view rests.
import { useLayoutEffect, useRef, useState } from 'react';
import type { CanvasState } from '../editor/canvasStore';
import { useCanvasState } from '../editor/EditorContext';
import { useRestingCanvasValue } from '../perf/useRestingCanvasValue';
import { pictureCopyWidth } from './copyWidth';
import { sharedCopies } from './pageCopies';
import { PictureHolder } from './pictureCopies';

const selectScale = (s: CanvasState) => s.viewport.scale;

const selectPending = (s: CanvasState) => s.picturesPending;

/** The URL to draw; null while an opened map waits, hidden, for the copy it is first drawn from. */
export function usePictureCopy(src: string, naturalWidth: number, shownWidth: number): string | null {
  // A zoom gesture picks the copy for where it comes to rest, not for each of its frames.
  const scale = useRestingCanvasValue(selectScale);
  const width = pictureCopyWidth(naturalWidth, shownWidth, scale, window.devicePixelRatio);
  const copies = sharedCopies();
  // Drawn at once from a copy already made, so a box drawn again does not start from the original.
  const [url, setUrl] = useState(() => (width === null ? src : (copies.madeNearest(src, width) ?? src)));
  const holder = useRef<PictureHolder | null>(null);
  useLayoutEffect(() => {
    const held = new PictureHolder(copies, setUrl);
    holder.current = held;
    return () => {
      held.dispose();
      holder.current = null;
    };
  }, [copies]);
  useLayoutEffect(() => {
    if (holder.current) setUrl(holder.current.show(src, width));
  }, [src, width]);
  const pending = useCanvasState(selectPending);
  return pending && width !== null && url === src ? null : url;
}

import { useLayoutEffect, type RefObject } from 'react';
import type { MapNode } from '../../model/types';

type Report = (id: string, width: number, height: number, forced?: boolean) => void;

/**
 * Reports the box's layout size (offset sizes, not the zoomed rectangle on screen) whenever its content
 * may have changed it; an image being resized reports at once.
 */
export function useBoxMeasuring(
  node: MapNode,
  boxRef: RefObject<HTMLElement | null>,
  imageWidth: number | null,
  onMeasured: RefObject<Report>,
): void {
  const { id } = node;
  useLayoutEffect(() => {
    const box = boxRef.current;
    if (!box) return;
    const report = () => onMeasured.current(id, box.offsetWidth, box.offsetHeight);
    if (typeof ResizeObserver === 'undefined') {
      report();
      return;
    }
    // The observer's first notice comes after the frame's layout; reading the size here instead would
    // force one layout per box mounted, as the other boxes' effects write their text in between.
    const observer = new ResizeObserver(report);
    observer.observe(box);
    return () => observer.disconnect();
  }, [id, node.text, node.icon, node.image, boxRef, onMeasured]);

  useLayoutEffect(() => {
    const box = boxRef.current;
    if (!box || imageWidth === null) return;
    onMeasured.current(id, box.offsetWidth, box.offsetHeight, true);
  }, [id, imageWidth, boxRef, onMeasured]);
}

import { useLayoutEffect, type RefObject } from 'react';
import type { MapNode } from '../../model/types';
import type { OnBoxSize } from '../measuring/boxSizeObserver';

type Report = (id: string, width: number, height: number, forced?: boolean) => void;
type Observe = (el: Element, onSize: OnBoxSize) => () => void;

/**
 * Reports the box's layout size (offset sizes, not the zoomed rectangle on screen) whenever its content
 * may have changed it; an image being resized reports at once.
 */
export function useBoxMeasuring(
  node: MapNode,
  boxRef: RefObject<HTMLElement | null>,
  imageWidth: number | null,
  onMeasured: RefObject<Report>,
  observe: Observe,
): void {
  const { id } = node;
  useLayoutEffect(() => {
    const box = boxRef.current;
    if (!box) return;
    return observe(box, (size) =>
      size
        ? onMeasured.current(id, size.width, size.height)
        : onMeasured.current(id, box.offsetWidth, box.offsetHeight),
    );
  }, [id, node.text, node.icon, node.image, boxRef, onMeasured, observe]);

  useLayoutEffect(() => {
    const box = boxRef.current;
    if (!box || imageWidth === null) return;
    onMeasured.current(id, box.offsetWidth, box.offsetHeight, true);
  }, [id, imageWidth, boxRef, onMeasured]);
}

import { useLayoutEffect, useState, type RefObject } from 'react';
import { rowWindow, sameRange, type RowRange } from './rowWindow';

interface ListMetrics {
  scrollTop: number;
  viewHeight: number;
}

/**
 * The rows the list draws, following its scrolling and its height. The list redraws only when the range
 * changes, and the range always fits the rows of this drawing.
 */
export function useRowWindow(listRef: RefObject<HTMLElement | null>, count: number): RowRange | null {
  const [metrics, setMetrics] = useState<ListMetrics>({ scrollTop: 0, viewHeight: 0 });
  useLayoutEffect(() => {
    const list = listRef.current;
    if (!list) return undefined;
    const update = () => {
      const next = { scrollTop: list.scrollTop, viewHeight: list.clientHeight };
      setMetrics((now) =>
        sameRange(
          rowWindow(count, now.scrollTop, now.viewHeight),
          rowWindow(count, next.scrollTop, next.viewHeight),
        )
          ? now
          : next,
      );
    };
    list.addEventListener('scroll', update, { passive: true });
    // The observer's first report comes once the list is laid out: reading its height here would force a
    // layout of the whole page in the middle of a drawing.
    const resize = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(update);
    if (resize) resize.observe(list);
    else update();
    return () => {
      list.removeEventListener('scroll', update);
      resize?.disconnect();
    };
  }, [listRef, count]);
  return rowWindow(count, metrics.scrollTop, metrics.viewHeight);
}

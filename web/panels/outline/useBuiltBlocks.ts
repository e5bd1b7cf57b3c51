import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import type { RefObject } from 'react';
import { flushSync } from 'react-dom';
import { blocksNear, type ListView } from './blockReach';
import type { OutlineBlock } from './outlineBlocks';

interface MapFill {
  mapId: string;
  /** The blocks built so far; a block once built stays built. */
  built: ReadonlySet<string>;
}

interface Latest {
  blocks: readonly OutlineBlock[];
  fill: MapFill;
  view: ListView;
}

/**
 * Which blocks draw their rows: those near the list's view, more as it scrolls near them, and those of
 * `asked` (rows asked for: the selection, a rename, a drop target) wherever they are.
 */
export function useBuiltBlocks(
  listRef: RefObject<HTMLElement | null>,
  blocks: readonly OutlineBlock[],
  mapId: string,
  asked: ReadonlySet<string>,
): (key: string) => boolean {
  const [stored, setFill] = useState<MapFill>(() => ({ mapId, built: new Set() }));
  // The view as last drawn for: a scroll draws again only when it nears unbuilt blocks or has gone half a
  // view since, so the view drawn for stays within the reach of the one shown.
  const [view, setView] = useState<ListView>(() => ({ top: 0, height: window.innerHeight }));

  let fill = stored.mapId === mapId ? stored : { mapId, built: new Set<string>() };
  const missing = [...blocksNear(blocks, view), ...asked].filter((key) => !fill.built.has(key));
  if (missing.length > 0) fill = { ...fill, built: new Set([...fill.built, ...missing]) };
  if (fill !== stored) setFill(fill);

  const latest = useRef<Latest>({ blocks, fill, view });
  useLayoutEffect(() => {
    latest.current = { blocks, fill, view };
  });

  useEffect(() => {
    const list = listRef.current;
    if (!list) return;
    let shown = latest.current.view;
    // Drawn within the frame that scrolls, before it paints.
    const moveTo = (next: ListView) => {
      shown = next;
      const now = latest.current;
      const near = blocksNear(now.blocks, next).some((key) => !now.fill.built.has(key));
      const drift = Math.abs(next.top - now.view.top) >= next.height / 2 || next.height !== now.view.height;
      if (near || drift) flushSync(() => setView(next));
    };
    const onScroll = () => moveTo({ ...shown, top: list.scrollTop });
    list.addEventListener('scroll', onScroll, { passive: true });
    const resize =
      typeof ResizeObserver === 'undefined'
        ? null
        : new ResizeObserver(() => {
            if (list.clientHeight > 0) moveTo({ top: list.scrollTop, height: list.clientHeight });
          });
    resize?.observe(list);
    return () => {
      list.removeEventListener('scroll', onScroll);
      resize?.disconnect();
    };
  }, [listRef]);

  return (key) => fill.built.has(key);
}

import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import type { RefObject } from 'react';
import { flushSync } from 'react-dom';
import { blocksNear, type ListView } from './blockReach';
import type { OutlineBlock } from './outlineBlocks';

/** Runs a task after the frame that shows the current drawing. */
export type AfterFrame = (task: () => void) => void;

interface MapFill {
  mapId: string;
  /** The primary selection the map arrived with: another one is a row asked for, which ends the wait. */
  primary: string | null;
  /** Nothing is built until the map's first frame has gone by. */
  waiting: boolean;
  /** The blocks built so far; a block once built stays built. */
  built: ReadonlySet<string>;
}

interface Latest {
  blocks: readonly OutlineBlock[];
  fill: MapFill;
  waiting: boolean;
  view: ListView;
}

/**
 * Which blocks draw their rows. A map new to the panel draws none in its first frame (`fillLater` brings
 * them); then the blocks near the list's view are built, and more as it scrolls near them. The blocks of
 * `asked` (rows asked for: the selection, a rename, a drop target) are built at once.
 */
export function useBuiltBlocks(
  listRef: RefObject<HTMLElement | null>,
  blocks: readonly OutlineBlock[],
  mapId: string,
  primary: string | null,
  asked: ReadonlySet<string>,
  fillLater: AfterFrame | undefined,
): (key: string) => boolean {
  const [stored, setFill] = useState<MapFill>(() => ({
    mapId,
    primary,
    waiting: fillLater !== undefined,
    built: new Set(),
  }));
  // The view as last drawn for: a scroll draws again only when it nears unbuilt blocks or has gone half a
  // view since, so the view drawn for stays within the reach of the one shown.
  const [view, setView] = useState<ListView>(() => ({ top: 0, height: window.innerHeight }));

  let fill = stored;
  if (fill.mapId !== mapId) {
    fill = { mapId, primary, waiting: fillLater !== undefined, built: new Set() };
    setFill(fill);
  }
  const waiting = fill.waiting && primary === fill.primary;
  if (!waiting) {
    const missing = [...blocksNear(blocks, view), ...asked].filter((key) => !fill.built.has(key));
    if (missing.length > 0 || fill.waiting) {
      fill = { ...fill, waiting: false, built: new Set([...fill.built, ...missing]) };
      setFill(fill);
    }
  }

  const latest = useRef<Latest>({ blocks, fill, waiting, view });
  useLayoutEffect(() => {
    latest.current = { blocks, fill, waiting, view };
  });

  const { waiting: fillWaits } = fill;
  useEffect(() => {
    if (!fillWaits || !fillLater) return;
    let live = true;
    fillLater(() => {
      if (live) setFill((now) => (now.mapId === mapId && now.waiting ? { ...now, waiting: false } : now));
    });
    return () => {
      live = false;
    };
  }, [mapId, fillWaits, fillLater]);

  useEffect(() => {
    const list = listRef.current;
    if (!list) return;
    let shown = latest.current.view;
    // Drawn within the frame that scrolls, before it paints.
    const moveTo = (next: ListView) => {
      shown = next;
      const now = latest.current;
      const near = !now.waiting && blocksNear(now.blocks, next).some((key) => !now.fill.built.has(key));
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

  return (key) => !waiting && fill.built.has(key);
}

import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import type { DragEvent, RefObject } from 'react';
import type { MapDocument } from '../../model/types';
import { AutoScroller } from './autoScroll';
import {
  draggedIds,
  dropZoneAt,
  planDrop,
  refusesDrop,
  type DropPlan,
  type OutlineDropTarget,
} from './outlineMoves';
import type { OutlineRows } from './outlineRows';

export const FLOATING_DROP_ID = '__floating-drop__';

export interface OutlineDragState {
  originId: string;
  ids: readonly string[];
  target: OutlineDropTarget | null;
}

export interface OutlineDragSource {
  doc: MapDocument;
  selectedIds: ReadonlySet<string>;
  outline: OutlineRows;
}

export interface OutlineDragHandlers {
  onDragStart: (e: DragEvent<HTMLElement>) => void;
  onDragOver: (e: DragEvent<HTMLElement>) => void;
  onDragLeave: (e: DragEvent<HTMLElement>) => void;
  onDrop: (e: DragEvent<HTMLElement>) => void;
  onDragEnd: () => void;
}

function sameTarget(a: OutlineDropTarget | null, b: OutlineDropTarget | null): boolean {
  if (a === null || b === null) return a === b;
  if (a.kind === 'floating' || b.kind === 'floating') return a.kind === b.kind;
  return a.id === b.id && a.zone === b.zone;
}

/** The row or the floating drop zone an event happened in, by its "data-row-id". */
function dropElement(e: DragEvent<HTMLElement>): HTMLElement | null {
  const target = e.target instanceof Element ? e.target : null;
  const el = target?.closest<HTMLElement>('[data-row-id]') ?? null;
  return el && e.currentTarget.contains(el) ? el : null;
}

/**
 * Native drag and drop of outline rows. Handlers read the state of the latest drawing through
 * `source`, and a drop runs `apply` with the store actions it stands for.
 */
export function useOutlineDrag(
  source: () => OutlineDragSource,
  listRef: RefObject<HTMLElement | null>,
  apply: (plan: DropPlan) => void,
): { drag: OutlineDragState | null; handlers: OutlineDragHandlers } {
  const [drag, setDrag] = useState<OutlineDragState | null>(null);
  // Handlers run between drawings, so the drag is also kept where they can read it at once.
  const current = useRef<OutlineDragState | null>(null);
  const scrollerRef = useRef<AutoScroller | null>(null);
  const scroller = useCallback(
    () => (scrollerRef.current ??= new AutoScroller(() => listRef.current)),
    [listRef],
  );
  useEffect(() => () => scrollerRef.current?.stop(), []);

  const update = useCallback((next: OutlineDragState | null) => {
    current.current = next;
    setDrag(next);
  }, []);

  const retarget = useCallback(
    (target: OutlineDropTarget | null) => {
      const d = current.current;
      if (d && !sameTarget(d.target, target)) update({ ...d, target });
    },
    [update],
  );

  const end = useCallback(() => {
    scroller().stop();
    if (current.current) update(null);
  }, [scroller, update]);

  const handlers = useMemo<OutlineDragHandlers>(
    () => ({
      onDragStart: (e) => {
        const el = dropElement(e);
        const id = el?.dataset.rowId;
        if (!el || !id || id === FLOATING_DROP_ID) return;
        const { doc, selectedIds, outline } = source();
        if (id === doc.rootId) {
          e.preventDefault();
          return;
        }
        try {
          e.dataTransfer.setData('text/plain', id);
        } catch {
          // Some hosts refuse drag data; the drag works from the panel's own state.
        }
        try {
          e.dataTransfer.effectAllowed = 'move';
        } catch {
          // As above.
        }
        const ids = draggedIds(outline.indexOf, selectedIds, id, doc.rootId);
        current.current = { originId: id, ids, target: null };
        // Chromium may cancel a drag whose source changes during dragstart: draw the drag one turn later.
        setTimeout(() => {
          if (current.current?.originId === id) setDrag(current.current);
        }, 0);
      },
      onDragOver: (e) => {
        const d = current.current;
        const el = dropElement(e);
        if (!d || !el || d.ids.length === 0) return;
        const id = el.dataset.rowId as string;
        let target: OutlineDropTarget;
        if (id === FLOATING_DROP_ID) {
          target = { kind: 'floating' };
        } else {
          if (refusesDrop(source().doc.nodes, d.ids, id)) return;
          const box = el.getBoundingClientRect();
          target = { kind: 'row', id, zone: dropZoneAt(e.clientY - box.top, box.height) };
        }
        e.preventDefault();
        e.dataTransfer.dropEffect = 'move';
        scroller().steer(e.clientY);
        retarget(target);
      },
      onDragLeave: (e) => {
        const d = current.current;
        const el = dropElement(e);
        if (!d || !el || !d.target) return;
        // Moving onto a part of the same row is no leaving.
        if (e.relatedTarget instanceof Node && el.contains(e.relatedTarget)) return;
        const id = el.dataset.rowId;
        const left =
          id === FLOATING_DROP_ID
            ? d.target.kind === 'floating'
            : d.target.kind === 'row' && d.target.id === id;
        if (left) retarget(null);
      },
      onDrop: (e) => {
        const d = current.current;
        const el = dropElement(e);
        if (!d) return;
        e.preventDefault();
        end();
        if (!el) return;
        const id = el.dataset.rowId as string;
        const target: OutlineDropTarget =
          id === FLOATING_DROP_ID
            ? { kind: 'floating' }
            : {
                kind: 'row',
                id,
                zone: d.target?.kind === 'row' && d.target.id === id ? d.target.zone : 'into',
              };
        const plan = planDrop(source().doc, d.ids, target);
        if (plan) apply(plan);
      },
      onDragEnd: end,
    }),
    [source, scroller, retarget, end, apply],
  );

  return { drag, handlers };
}

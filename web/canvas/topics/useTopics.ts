// Hooks over the editor for the values the drawing derives: the layout, the shown, drawn and found topics.
import { useMemo } from 'react';
import { useStore } from 'zustand';
import type { LayoutResult } from '../../layout';
import { useCanvasState, useEditor, useUi } from '../editor/EditorContext';
import { layoutFor, shownIdsFor } from '../editor/editorView';
import { currentHitOf, searchHitsFor } from './searchHits';

export function useLayout(): LayoutResult {
  const doc = useStore(useEditor().store, (s) => s.doc);
  const measured = useCanvasState((s) => s.measuredSizes);
  return layoutFor(doc, measured);
}

export function useShownIds(): readonly string[] {
  const doc = useStore(useEditor().store, (s) => s.doc);
  return shownIdsFor(doc);
}

/** The shown topics whose boxes are drawn; it changes only when culling draws another set. */
export function useRenderedNodeIds(): readonly string[] {
  return useCanvasState((s) => s.drawnIds);
}

/** Hits are marked whether or not the bar is open, as long as the query finds them. */
export function useSearchMarks(): { hitSet: ReadonlySet<string>; currentHitId: string | null } {
  const doc = useStore(useEditor().store, (s) => s.doc);
  const query = useUi((s) => s.searchQuery);
  const index = useUi((s) => s.searchIndex);
  const hits = searchHitsFor(doc, query);
  const hitSet = useMemo(() => new Set(hits), [hits]);
  return { hitSet, currentHitId: currentHitOf(hits, index) };
}

import type { Editor } from '../editor/editor';
import { lastOf } from '../editor/lastOf';
import { searchHits } from './shownTopics';

/** The search hits of a document for a query; the same array for the same inputs. */
export const searchHitsFor = lastOf(searchHits);

/** The hit at the current index, or null. */
export function currentHitOf(hits: readonly string[], index: number): string | null {
  return hits[index] ?? null;
}

/**
 * Keeps the search state in step with the document and the view: an index past the hits returns to the
 * first, and while the bar is open the current hit is kept 40 px inside the viewport on every change of
 * hits, layout or view. Returns the function that stops watching.
 */
export function watchSearch(editor: Editor): () => void {
  const check = () => {
    const { searchQuery, searchIndex, searchOpen } = editor.ui.getState();
    const hits = searchHitsFor(editor.store.getState().doc, searchQuery);
    if (searchIndex !== 0 && searchIndex >= hits.length) {
      editor.ui.setState({ searchIndex: 0 });
      return;
    }
    const current = currentHitOf(hits, searchIndex);
    if (searchOpen && current !== null && editor.view.layout().positions.has(current))
      editor.view.ensureNodeVisible(current);
  };
  const stops = [
    editor.ui.subscribe(check),
    editor.store.subscribe(check),
    editor.canvas.state.subscribe(check),
  ];
  check();
  return () => stops.forEach((stop) => stop());
}

import { t } from '../../i18n';
import type { MapDocument } from '../../model/types';
import type { Editor } from '../editor/editor';
import { lastOf } from '../editor/lastOf';
import { hitsIn, searchIndexOf } from './searchIndex';

/**
 * Topics whose plain text or raw note contains the trimmed, lower-cased query: the main tree first,
 * then the floating trees in `nodes` order, each depth first; collapsed topics' children are not walked.
 */
export function searchHits(doc: MapDocument, query: string): string[] {
  const q = query.trim().toLowerCase();
  if (q === '') return [];
  return hitsIn(searchIndexOf(doc), q);
}

/** The search hits of a document for a query; the same array for the same inputs. */
export const searchHitsFor = lastOf(searchHits);

/** The hit at the current index, or null. */
export function currentHitOf(hits: readonly string[], index: number): string | null {
  return hits[index] ?? null;
}

/** The index after the hits changed: an index still inside the list stays, anything else is 0. */
export function keptSearchIndex(index: number, count: number): number {
  return count > 0 && index >= 0 && index < count ? index : 0;
}

export function nextSearchIndex(index: number, count: number): number {
  return count > 0 ? (index + 1) % count : index;
}

export function prevSearchIndex(index: number, count: number): number {
  return count > 0 ? (index - 1 + count) % count : index;
}

/** "i / n", "No match" for a typed query without hits, nothing before anything is typed. */
export function searchCounterText(query: string, totalHits: number, currentIndex: number): string {
  if (totalHits === 0) return query === '' ? '' : t('search.noMatch');
  return `${currentIndex + 1} / ${totalHits}`;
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
    const kept = keptSearchIndex(searchIndex, hits.length);
    if (kept !== searchIndex) {
      editor.ui.setState({ searchIndex: kept });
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

import { serializeDocument } from '../../model/documentJson';
import type { MapDocument } from '../../model/types';

let last: { doc: MapDocument; text: string } | null = null;

/**
 * The document's file text. A save or an open records the same document in the recent list and in
 * a snapshot one right after the other, so the text is kept until the current task ends: documents
 * are never changed in place, and after the task nothing holds on to a text that may be megabytes.
 */
export function documentText(doc: MapDocument): string {
  if (last?.doc === doc) return last.text;
  const text = serializeDocument(doc);
  if (last === null) queueMicrotask(() => (last = null));
  last = { doc, text };
  return text;
}

// Editors whose typed text reaches the document only when they close (the note popover). Leaving the
// page stores it first, so it counts as unsaved and is asked about instead of lost.
import { isEditableTarget } from './keyTarget';

const stores = new Set<() => void>();

/** Registers what stores an editor's typed text; the returned function unregisters it. */
export function keepTypedInput(store: () => void): () => void {
  stores.add(store);
  return () => {
    stores.delete(store);
  };
}

/** Stores the typed text of every open editor, which stay open. */
export function storeTypedInput(): void {
  for (const store of [...stores]) store();
}

/**
 * Stores all that is typed and not yet stored, in the map it was typed into: a topic's text or a row's name
 * is stored when its field lets go of the focus, a note by its editor.
 */
export function storeAllTyped(doc: Document | undefined): void {
  const focused = doc?.activeElement;
  if (focused && isEditableTarget(focused)) (focused as HTMLElement).blur();
  storeTypedInput();
}

// Editors whose typed text reaches the document only when they close (the note popover). Leaving the
// page stores it first, so it counts as unsaved and is asked about instead of lost.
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

import { useState } from 'react';

export interface FieldDraft {
  /** What the field shows: what was typed, else the value as stored now. */
  value: string;
  /** What was typed since the field last followed the store, or null when nothing was. */
  typed: string | null;
  type: (value: string) => void;
  /** The field follows the stored value again. */
  release: () => void;
}

/**
 * A field's copy of a stored value. Until something is typed it shows the value as it is stored now,
 * so a change made elsewhere is never shown stale nor written back; once typing begins it keeps what
 * is typed, so the caret does not jump while the user types.
 */
export function useFieldDraft(stored: string): FieldDraft {
  const [typed, setTyped] = useState<string | null>(null);
  return { value: typed ?? stored, typed, type: setTyped, release: () => setTyped(null) };
}

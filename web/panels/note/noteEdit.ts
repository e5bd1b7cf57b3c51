/** Code points, not UTF-16 units, so an emoji is never cut in half. */
export function firstCodePoints(text: string, count: number): string {
  let out = '';
  let taken = 0;
  for (const char of text) {
    if (taken === count) break;
    out += char;
    taken++;
  }
  return out;
}

export const NOTE_TARGET_LENGTH = 24;

/**
 * What saving the typed note writes: nothing when it equals the stored note (an absent one counting
 * as empty), removal for blanks only, else the text as typed.
 */
export function noteToSave(typed: string, stored: string | undefined): { note: string | null } | null {
  const current = stored ?? '';
  if (typed === current) return null;
  if (typed.trim() === '') return current === '' ? null : { note: null };
  return { note: typed };
}

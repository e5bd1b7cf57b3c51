/** A key that belongs to an input method while it composes (Enter commits a Chinese phrase). */
export function isImeKey(event: Pick<KeyboardEvent, 'isComposing' | 'keyCode'>): boolean {
  return event.isComposing || event.keyCode === 229;
}

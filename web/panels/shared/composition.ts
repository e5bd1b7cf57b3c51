import type { KeyboardEvent } from 'react';

/**
 * While an input method composes, Enter and Escape confirm or cancel the composition and must not
 * act as the field's own keys; 229 is what browsers report for such keys when the flag is missing.
 */
export function isComposingKey(e: Pick<KeyboardEvent, 'nativeEvent' | 'keyCode'>): boolean {
  return e.nativeEvent.isComposing === true || e.keyCode === 229;
}

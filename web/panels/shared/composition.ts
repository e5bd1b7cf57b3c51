import type { KeyboardEvent } from 'react';
import { isImeKey } from '../../canvas/dialog/imeKeys';

/** `isImeKey` for a React key event, whose composing flag sits on the native event. */
export function isComposingKey(e: Pick<KeyboardEvent, 'nativeEvent' | 'keyCode'>): boolean {
  return isImeKey({ isComposing: e.nativeEvent.isComposing === true, keyCode: e.keyCode });
}

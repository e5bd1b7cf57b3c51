import { useCallback, useLayoutEffect, useRef } from 'react';
import type { ChangeEvent, CompositionEvent, FocusEvent } from 'react';
import { droppedComposition, isComposingIn } from '../../canvas/editor/shownComposition';
import type { FieldDraft } from './useFieldDraft';

type TextField = HTMLTextAreaElement | HTMLInputElement;

/**
 * The props of a field that stores each change as it is typed. The steps of an input method's
 * composition are not changes: the field shows them, and the text it commits is stored once at its
 * end, so no write redraws the field under the input method. A composition still shown, or dropped by
 * a press, is stored as shown when the field lets go, also when the press takes the field away.
 */
export function useComposingField(draft: FieldDraft, store: (value: string) => void) {
  const latest = useRef(store);
  useLayoutEffect(() => {
    latest.current = store;
  });
  const ref = useCallback((field: TextField | null) => {
    if (!field) return;
    return () => {
      const dropped = droppedComposition(field);
      if (dropped !== null) latest.current(dropped);
    };
  }, []);
  return {
    ref,
    value: draft.value,
    onChange: (e: ChangeEvent<TextField>) => {
      draft.type(e.target.value);
      if (!(e.nativeEvent as InputEvent).isComposing) store(e.target.value);
    },
    onCompositionEnd: (e: CompositionEvent<TextField>) => {
      store(e.currentTarget.value);
    },
    onBlur: (e: FocusEvent<TextField>) => {
      const field = e.currentTarget;
      const dropped = droppedComposition(field);
      if (dropped !== null) store(dropped);
      else if (isComposingIn(field)) store(field.value);
      draft.release();
    },
  };
}

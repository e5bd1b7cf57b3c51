// The desktop's web view inserts nothing when the clipboard's text is offered only under the X text
// formats (as terminals and other X programs offer it); the shell's own reading fills that gap.
import type { EditorTimers } from '../editor/timers';

export interface PasteFallback {
  timers: Pick<EditorTimers, 'setTimeout'>;
  /** The clipboard's text as the shell reads it; null where there is no shell or no text. */
  readText(): Promise<string | null>;
  /** Whether the field is still the one edited, with the focus and the caret. */
  stillEditing(): boolean;
}

/**
 * Called from the field's paste event. The engine's own paste follows the event in the same task and
 * announces itself by a "beforeinput" of type "insertFromPaste"; when none comes, the text read through
 * the fallback is inserted at the caret (over a selection), as one editing step.
 */
export function insertWhenPasteLeftUndone(field: HTMLElement, fallback: PasteFallback): void {
  let engineInserted = false;
  const onBeforeInput = (event: Event) => {
    if ((event as InputEvent).inputType === 'insertFromPaste') engineInserted = true;
  };
  field.addEventListener('beforeinput', onBeforeInput);
  fallback.timers.setTimeout(() => {
    field.removeEventListener('beforeinput', onBeforeInput);
    if (engineInserted) return;
    fallback.readText().then(
      (text) => {
        if (text && fallback.stillEditing()) document.execCommand('insertText', false, text);
      },
      // A refused or failed read leaves the field as the engine left it.
      () => {},
    );
  }, 0);
}

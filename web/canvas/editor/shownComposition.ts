// WebKitGTK drops an input method's shown composition at a press: the field first loses the composition
// (an empty compositionend), then hears the press, which may take its focus. A native text field commits
// the composition instead, so the page keeps what the field showed: a field let go stores that, and a
// field that keeps the focus gets the composition back as typed text. A composition cancelled by a key
// (Escape, Backspace) is followed by that key's release and is not kept.

interface FieldComposition {
  composing: boolean;
  /** The composition's text and the field's content at its last step. */
  lastText: string;
  lastStep: string | null;
  /** What the field showed when its composition was dropped without a key, until a key or typing. */
  dropped: { shown: string; text: string; left: string; at: Range | number | null } | null;
}

const watched = new WeakMap<EventTarget, FieldComposition>();

function isTextControl(field: EventTarget): field is HTMLInputElement | HTMLTextAreaElement {
  return field instanceof HTMLInputElement || field instanceof HTMLTextAreaElement;
}

/** An input's or text area's value; an editable element's markup. */
function contentOf(field: EventTarget): string | null {
  if (isTextControl(field)) return field.value;
  return field instanceof HTMLElement ? field.innerHTML : null;
}

/** Where the dropped composition stood: the caret, which the drop left at its start. */
function caretOf(field: EventTarget): Range | number | null {
  if (isTextControl(field)) return field.selectionStart;
  const selection = field instanceof Node ? field.ownerDocument?.getSelection() : null;
  return selection && selection.rangeCount > 0 ? selection.getRangeAt(0).cloneRange() : null;
}

function placeCaret(field: HTMLElement, at: Range | number | null) {
  if (isTextControl(field)) {
    if (typeof at === 'number') field.setSelectionRange(at, at);
  } else if (at instanceof Range && field.contains(at.startContainer)) {
    const selection = field.ownerDocument.getSelection();
    selection?.removeAllRanges();
    selection?.addRange(at);
  }
}

function forget(e: Event) {
  if (e.target) watched.delete(e.target);
}

// A press that left the focus in the field: the composition is typed back where it stood.
function restoreAfterPress(root: Document) {
  const field = root.activeElement;
  const state = field ? watched.get(field) : undefined;
  const dropped = state?.dropped;
  if (!(field instanceof HTMLElement) || !dropped) return;
  setTimeout(() => {
    if (root.activeElement !== field || state?.dropped !== dropped) return;
    if (contentOf(field) !== dropped.left) return;
    placeCaret(field, dropped.at);
    root.execCommand('insertText', false, dropped.text);
  }, 0);
}

/** Listens on the whole document, so every field is covered without wiring of its own. */
export function watchCompositions(root: Document): void {
  root.addEventListener(
    'compositionstart',
    (e) => {
      if (e.target) watched.set(e.target, { composing: true, lastText: '', lastStep: null, dropped: null });
    },
    true,
  );
  root.addEventListener(
    'compositionupdate',
    (e) => {
      const state = e.target ? watched.get(e.target) : undefined;
      if (state && e instanceof CompositionEvent) state.lastText = e.data;
    },
    true,
  );
  root.addEventListener(
    'input',
    (e) => {
      if (!e.target) return;
      const state = watched.get(e.target);
      if (e instanceof InputEvent && e.inputType === 'insertCompositionText') {
        if (state) state.lastStep = contentOf(e.target);
      } else if (!(e instanceof InputEvent && e.isComposing)) {
        forget(e);
      }
    },
    true,
  );
  root.addEventListener(
    'compositionend',
    (e) => {
      const state = e.target ? watched.get(e.target) : undefined;
      if (!state || !e.target) return;
      const shown = state.lastStep;
      state.lastStep = null;
      state.composing = false;
      const left = contentOf(e.target);
      const committed = e instanceof CompositionEvent && Boolean(e.data);
      if (!committed && shown !== null && left !== null && shown !== left) {
        state.dropped = { shown, text: state.lastText, left, at: caretOf(e.target) };
      }
    },
    true,
  );
  // A press sends no key of its own after the end; a key there means the user cancelled it.
  const keyed = (e: Event) => {
    const state = e.target ? watched.get(e.target) : undefined;
    if (state) state.dropped = null;
  };
  root.addEventListener('keydown', keyed, true);
  root.addEventListener('keyup', keyed, true);
  root.defaultView?.addEventListener('pointerdown', () => restoreAfterPress(root), true);
}

if (typeof document !== 'undefined') watchCompositions(document);

/** True from the start of the field's composition to its end. */
export function isComposingIn(field: HTMLElement): boolean {
  return watched.get(field)?.composing === true;
}

/** What the field showed when a press dropped its composition, or null when none was dropped. */
export function droppedComposition(field: HTMLElement): string | null {
  return watched.get(field)?.dropped?.shown ?? null;
}

/**
 * The field's content as the user last saw it: its value (an editable element's markup), or what it
 * showed before a press dropped its composition.
 */
export function shownContent(field: HTMLElement): string {
  return droppedComposition(field) ?? contentOf(field) ?? '';
}

import { useEffect, useRef, type RefObject } from 'react';
import { keyName } from '../keys/keyName';
import { isImeKey } from './imeKeys';

/** Where the focus goes when a dialog opens: its box, or the first enabled control of its body. */
export type DialogFocus = 'box' | 'body';

const CONTROLS = [
  'button:not(:disabled)',
  'input:not(:disabled)',
  'select:not(:disabled)',
  'textarea:not(:disabled)',
  'a[href]',
  '[tabindex]:not([tabindex="-1"])',
].join(', ');

/** The open dialogs, the newest last: only that one holds the keyboard. */
const openBoxes: HTMLElement[] = [];

/** Tab or Shift+Tab alone: the key that moves the focus between a dialog's controls. */
export function isFocusTab(
  event: Pick<KeyboardEvent, 'key' | 'code' | 'ctrlKey' | 'metaKey' | 'altKey'>,
): boolean {
  return keyName(event) === 'Tab' && !event.ctrlKey && !event.metaKey && !event.altKey;
}

/** Whether a dialog on the page holds the keyboard, so no key may act on the map it covers. */
export function dialogHoldsKeyboard(): boolean {
  return openBoxes.length > 0;
}

export function controlsIn(element: ParentNode): HTMLElement[] {
  return [...element.querySelectorAll<HTMLElement>(CONTROLS)];
}

function isNowhere(element: Element | null): boolean {
  return element === null || element === document.body;
}

/** Gives the focus back to what had it before a dialog or panel took it, unless it has gone elsewhere. */
export function focusBack(before: Element | null): void {
  if (before instanceof HTMLElement && before.isConnected && isNowhere(document.activeElement)) {
    before.focus({ preventScroll: true });
  }
}

/**
 * Keeps the keyboard inside an open dialog, so no key typed "into" it reaches what it covers: the focus
 * moves into the box when it opens (unless it is there already), Tab and Shift+Tab go round the box's
 * controls, and the focus goes back where it was when the dialog closes. A panel opened over the dialog
 * (the command palette, the search bar) keeps its own focus and Tab. Given `onEscape`, Escape typed in
 * the box (or with the focus nowhere) calls it and goes no further; the modal dialogs hear Escape with
 * `useDialogEscape` instead.
 */
export function useDialogFocus(
  boxRef: RefObject<HTMLElement | null>,
  bodyRef: RefObject<HTMLElement | null>,
  initial: DialogFocus,
  onEscape?: () => void,
): void {
  const escape = useRef(onEscape);
  useEffect(() => {
    escape.current = onEscape;
  });
  useEffect(() => {
    const box = boxRef.current;
    if (!box) return undefined;
    const before = document.activeElement;
    openBoxes.push(box);
    if (!box.contains(document.activeElement)) {
      const first = initial === 'body' && bodyRef.current ? controlsIn(bodyRef.current)[0] : undefined;
      // A control the dialog picked shows that it has the keyboard, even when a click opened the dialog.
      if (first) first.focus({ preventScroll: true, focusVisible: true } as FocusOptions);
      else box.focus({ preventScroll: true });
    }

    const onKeyDown = (event: KeyboardEvent) => {
      if (openBoxes.at(-1) !== box) return;
      const active = document.activeElement;
      if (!isNowhere(active) && !box.contains(active)) return;
      if (event.key === 'Escape' && escape.current && !isImeKey(event)) {
        event.preventDefault();
        event.stopPropagation();
        escape.current();
        return;
      }
      if (!isFocusTab(event)) return;
      const controls = controlsIn(box);
      const index = controls.indexOf(active as HTMLElement);
      const last = controls.length - 1;
      const wraps = event.shiftKey ? index <= 0 : index === -1 || index === last;
      if (!wraps) return;
      event.preventDefault();
      (controls.length === 0 ? box : controls[event.shiftKey ? last : 0]).focus({ preventScroll: true });
    };
    document.addEventListener('keydown', onKeyDown);
    return () => {
      document.removeEventListener('keydown', onKeyDown);
      openBoxes.splice(openBoxes.indexOf(box), 1);
      focusBack(before);
    };
    // Taken once per opening: a dialog's box lives exactly as long as it is open.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
}

// @vitest-environment happy-dom
import { cleanup, render } from '@testing-library/react';
import { useRef } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { FloatingDialog } from './FloatingDialog';
import { ModalDialog } from './ModalDialog';
import { dialogHoldsKeyboard, type DialogFocus } from './useDialogFocus';

afterEach(cleanup);

function Page({ open, initialFocus }: { open: boolean; initialFocus?: DialogFocus }) {
  return (
    <>
      <button type="button">behind</button>
      {open && (
        <ModalDialog
          className="test"
          title="Test"
          closeLabel="Close"
          onClose={() => {}}
          initialFocus={initialFocus}
        >
          <button type="button" disabled>
            off
          </button>
          <button type="button">first</button>
          <button type="button">last</button>
        </ModalDialog>
      )}
    </>
  );
}

/** The focused control's text, or "box" for the dialog itself. */
const focused = () =>
  document.activeElement?.getAttribute('role') === 'dialog'
    ? 'box'
    : (document.activeElement?.textContent ?? '');
const tab = (shiftKey = false, key = 'Tab') =>
  document.activeElement?.dispatchEvent(
    new KeyboardEvent('keydown', { key, code: 'Tab', shiftKey, bubbles: true, cancelable: true }),
  );

describe('a dialog holds the keyboard', () => {
  it.each<[DialogFocus | undefined, string]>([
    [undefined, 'box'],
    ['body', 'first'],
  ])('takes the focus (%s) from the page and gives it back on closing', (initialFocus, taken) => {
    const { getByText, rerender } = render(<Page open={false} initialFocus={initialFocus} />);
    getByText('behind').focus();
    rerender(<Page open initialFocus={initialFocus} />);
    expect(focused()).toBe(taken);
    rerender(<Page open={false} initialFocus={initialFocus} />);
    expect(focused()).toBe('behind');
  });

  it('sends Tab round its own controls at either end', () => {
    const { getByText } = render(<Page open initialFocus="body" />);
    getByText('last').focus();
    tab();
    expect(focused()).toBe('×');
    tab(true);
    expect(focused()).toBe('last');
  });

  it('takes the Shift+Tab of the desktop, whose key is unidentified, for Shift+Tab', () => {
    render(<Page open initialFocus="body" />);
    (document.querySelector('.qv-modal__close') as HTMLElement).focus();
    tab(true, 'Unidentified');
    expect(focused()).toBe('last');
  });
});

function Floating({ onEscape, over }: { onEscape: () => void; over: boolean }) {
  const box = useRef<HTMLDivElement>(null);
  return (
    <>
      <input aria-label="elsewhere" />
      <FloatingDialog boxRef={box} className="floating" label="Floating" style={{}} onEscape={onEscape}>
        <input aria-label="field" />
        <button type="button">done</button>
      </FloatingDialog>
      {over && (
        <ModalDialog className="over" title="Over" closeLabel="Close" onClose={() => {}}>
          <button type="button">inside</button>
        </ModalDialog>
      )}
    </>
  );
}

const escape = (target: Element) =>
  target.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true }));

describe('a floating dialog', () => {
  it('takes the focus, covers the map while drawn, and hears Escape only from its own controls or nowhere', () => {
    const onEscape = vi.fn();
    const { getByText, getByLabelText, rerender, unmount } = render(
      <Floating onEscape={onEscape} over={false} />,
    );
    expect(document.activeElement).toBe(getByLabelText('field'));
    expect(dialogHoldsKeyboard()).toBe(true);
    const reached: string[] = [];
    const onWindow = () => reached.push('window');
    window.addEventListener('keydown', onWindow);

    escape(getByText('done'));
    (document.activeElement as HTMLElement).blur();
    escape(document.body);
    expect([onEscape.mock.calls.length, reached]).toEqual([2, []]);

    getByLabelText('elsewhere').focus();
    escape(getByLabelText('elsewhere'));
    rerender(<Floating onEscape={onEscape} over />);
    escape(getByText('inside'));
    expect(onEscape).toHaveBeenCalledTimes(2);
    window.removeEventListener('keydown', onWindow);

    unmount();
    expect(dialogHoldsKeyboard()).toBe(false);
  });
});

// @vitest-environment happy-dom
import { cleanup, render } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { ModalDialog } from './ModalDialog';
import type { DialogFocus } from './useDialogFocus';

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
const tab = (shiftKey = false) =>
  document.activeElement?.dispatchEvent(
    new KeyboardEvent('keydown', { key: 'Tab', shiftKey, bubbles: true, cancelable: true }),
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
});

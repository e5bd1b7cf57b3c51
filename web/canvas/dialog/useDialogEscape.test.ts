// @vitest-environment happy-dom
import { cleanup, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { useDialogEscape, type DialogEscape } from './useDialogEscape';

afterEach(cleanup);

/** Presses a key on the body with a handler of the page on the window, registered before the dialog's. */
function press(mode: DialogEscape, init: KeyboardEventInit, open = true) {
  const onEscape = vi.fn();
  const page = vi.fn();
  window.addEventListener('keydown', page);
  renderHook(() => useDialogEscape(open, onEscape, mode));
  const event = new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init });
  document.body.dispatchEvent(event);
  window.removeEventListener('keydown', page);
  return {
    closed: onEscape.mock.calls.length,
    pageHeard: page.mock.calls.length,
    prevented: event.defaultPrevented,
  };
}

describe('useDialogEscape', () => {
  it.each<[DialogEscape, number]>([
    ['first', 0],
    ['document', 0],
    ['shared', 1],
  ])('%s: closes, prevents the default, and the page hears it %i times', (mode, pageHeard) => {
    expect(press(mode, { key: 'Escape' })).toEqual({ closed: 1, pageHeard, prevented: true });
  });

  it.each<[string, KeyboardEventInit, boolean]>([
    ['another key', { key: 'Enter' }, true],
    ['an Escape that ends a composition', { key: 'Escape', isComposing: true }, true],
    ['Escape while closed', { key: 'Escape' }, false],
  ])('leaves %s to the page', (_, init, open) => {
    for (const mode of ['first', 'document', 'shared'] as const) {
      expect(press(mode, init, open)).toEqual({ closed: 0, pageHeard: 1, prevented: false });
    }
  });
});

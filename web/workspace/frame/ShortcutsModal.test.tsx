// @vitest-environment happy-dom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { EditorProvider } from '../../canvas/editor/EditorContext';
import { testEditor } from '../../canvas/editor/testing/testEditor';
import { COMMANDS } from '../commands/registry';
import { ShortcutsModal } from './ShortcutsModal';

afterEach(cleanup);

function renderHelp(open: boolean) {
  const editor = testEditor({ commands: COMMANDS });
  if (open) editor.ui.getState().open('shortcuts');
  render(
    <EditorProvider editor={editor}>
      <ShortcutsModal />
    </EditorProvider>,
  );
  return { isOpen: () => editor.ui.getState().shortcutsOpen, editor };
}

describe('ShortcutsModal', () => {
  it('draws nothing while closed, and itself once the interface state opens it', () => {
    const { editor } = renderHelp(false);
    expect(screen.queryByRole('dialog')).toBeNull();
    act(() => editor.ui.getState().open('shortcuts'));
    expect(screen.getByRole('dialog')).toBeTruthy();
  });

  it('catches Escape before any other handler and closes', () => {
    const later = vi.fn();
    window.addEventListener('keydown', later);
    const help = renderHelp(true);
    expect(screen.getAllByRole('listitem')).toHaveLength(37);
    const escape = new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true });
    act(() => void window.dispatchEvent(escape));
    expect(help.isOpen()).toBe(false);
    expect(escape.defaultPrevented).toBe(true);
    expect(later).not.toHaveBeenCalled();
    window.removeEventListener('keydown', later);
  });

  it('closes from the backdrop and its buttons, not from a click inside', () => {
    for (const close of [
      () => fireEvent.click(screen.getByRole('dialog').parentElement!),
      () => fireEvent.click(screen.getAllByRole('button', { name: 'Close' })[0]),
      () => fireEvent.click(screen.getAllByRole('button', { name: 'Close' })[1]),
    ]) {
      const help = renderHelp(true);
      fireEvent.click(screen.getByText('On macOS, Ctrl = ⌘'));
      expect(help.isOpen()).toBe(true);
      close();
      expect(help.isOpen()).toBe(false);
      cleanup();
    }
  });
});

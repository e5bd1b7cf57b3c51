// @vitest-environment happy-dom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ShortcutsModal } from './ShortcutsModal';

afterEach(cleanup);

describe('ShortcutsModal', () => {
  it('draws nothing while closed', () => {
    render(<ShortcutsModal open={false} onClose={() => {}} />);
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('catches Escape before any other handler and closes', () => {
    const onClose = vi.fn();
    const later = vi.fn();
    window.addEventListener('keydown', later);
    render(<ShortcutsModal open onClose={onClose} />);
    expect(screen.getAllByRole('listitem')).toHaveLength(37);
    const escape = new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true });
    window.dispatchEvent(escape);
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(escape.defaultPrevented).toBe(true);
    expect(later).not.toHaveBeenCalled();
    window.removeEventListener('keydown', later);
  });

  it('closes from the backdrop and its buttons, not from a click inside', () => {
    const onClose = vi.fn();
    render(<ShortcutsModal open onClose={onClose} />);
    fireEvent.click(screen.getByText('On macOS, Ctrl = ⌘'));
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole('dialog').parentElement!);
    for (const button of screen.getAllByRole('button', { name: 'Close' })) fireEvent.click(button);
    expect(onClose).toHaveBeenCalledTimes(3);
  });
});

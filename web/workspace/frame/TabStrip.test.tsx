// @vitest-environment happy-dom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { TabStrip, type TabStripProps } from './TabStrip';

afterEach(cleanup);

function renderStrip(overrides: Partial<TabStripProps> = {}) {
  const props: TabStripProps = {
    tabs: [
      { id: 'a', title: 'Plan', dirty: false },
      { id: 'b', title: '', dirty: true },
    ],
    activeDocId: 'a',
    onSwitch: vi.fn(),
    onClose: vi.fn(),
    onRename: vi.fn(),
    onNew: vi.fn(),
    ...overrides,
  };
  render(<TabStrip {...props} />);
  return props;
}

describe('TabStrip', () => {
  it('marks the active and the dirty tab and names an empty title "Untitled"', () => {
    renderStrip();
    const [plan, untitled] = screen.getAllByRole('tab');
    expect(plan.getAttribute('aria-selected')).toBe('true');
    expect(plan.className).toBe('qv-tab is-active');
    expect(untitled.className).toBe('qv-tab is-dirty');
    expect(untitled.textContent).toContain('Untitled');
    expect(screen.getAllByRole('img', { name: 'Unsaved changes' })).toHaveLength(1);
    expect(screen.getByRole('tablist', { name: 'Document tabs' })).toBeTruthy();
  });

  it('closes on a middle press without switching, switches on a left press, never from the close button', () => {
    const props = renderStrip();
    const [plan, untitled] = screen.getAllByRole('tab');
    fireEvent.mouseDown(untitled, { button: 1 });
    expect(props.onClose).toHaveBeenCalledWith('b');
    expect(props.onSwitch).not.toHaveBeenCalled();

    fireEvent.mouseDown(plan, { button: 0 });
    expect(props.onSwitch).not.toHaveBeenCalled();
    fireEvent.mouseDown(untitled, { button: 0 });
    expect(props.onSwitch).toHaveBeenCalledWith('b');

    const closeButtons = screen.getAllByRole('button', { name: 'Close' });
    fireEvent.mouseDown(closeButtons[1], { button: 0 });
    fireEvent.click(closeButtons[1]);
    expect(props.onSwitch).toHaveBeenCalledTimes(1);
    expect(props.onClose).toHaveBeenLastCalledWith('b');
  });

  it('renames once on Enter, not at all on Escape, and on leaving the field', () => {
    const props = renderStrip();
    const keyOnWindow = vi.fn();
    window.addEventListener('keydown', keyOnWindow);

    fireEvent.doubleClick(screen.getAllByRole('tab')[0]);
    let field = screen.getByRole('textbox') as HTMLInputElement;
    expect(field.value).toBe('Plan');
    expect(document.activeElement).toBe(field);
    fireEvent.change(field, { target: { value: '  Q3  ' } });
    fireEvent.keyDown(field, { key: 's', ctrlKey: true });
    fireEvent.keyDown(field, { key: 'Enter' });
    expect(props.onRename).toHaveBeenCalledTimes(1);
    expect(props.onRename).toHaveBeenCalledWith('a', '  Q3  ');
    expect(screen.queryByRole('textbox')).toBeNull();

    fireEvent.doubleClick(screen.getAllByRole('tab')[0]);
    field = screen.getByRole('textbox') as HTMLInputElement;
    fireEvent.change(field, { target: { value: 'dropped' } });
    fireEvent.keyDown(field, { key: 'Escape' });
    expect(screen.queryByRole('textbox')).toBeNull();
    expect(props.onRename).toHaveBeenCalledTimes(1);

    fireEvent.doubleClick(screen.getAllByRole('tab')[1]);
    field = screen.getByRole('textbox') as HTMLInputElement;
    fireEvent.change(field, { target: { value: '' } });
    fireEvent.blur(field);
    expect(props.onRename).toHaveBeenLastCalledWith('b', '');

    expect(keyOnWindow).not.toHaveBeenCalled();
    window.removeEventListener('keydown', keyOnWindow);
  });
});

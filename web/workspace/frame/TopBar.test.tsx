// @vitest-environment happy-dom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { setLocale } from '../../i18n';
import { createDocument, useDocStore } from '../../model';
import { TopBar, type TopBarProps } from './TopBar';

afterEach(cleanup);
beforeAll(() => setLocale('en'));

function renderTopBar(overrides: Partial<TopBarProps> = {}) {
  const noop = () => {};
  const props: TopBarProps = {
    onNew: vi.fn(),
    onOpenFromDisk: noop,
    onOpenRecent: noop,
    onImport: noop,
    onSave: vi.fn(),
    onFit: noop,
    onToggleTheme: noop,
    onToggleOutline: noop,
    onToggleInspector: noop,
    onCmdPalette: noop,
    onOpenSettings: noop,
    onOpenHistory: noop,
    onOpenAiSettings: noop,
    onLoadSample: vi.fn(),
    onLoadStress: vi.fn(),
    outlineOpen: true,
    inspectorOpen: false,
    ...overrides,
  };
  render(<TopBar {...props} />);
  return props;
}

describe('TopBar', () => {
  it('shows the title and topic count and enables undo and redo only when they have entries', () => {
    act(() => useDocStore.getState().openTab(createDocument('')));
    renderTopBar();
    const undo = screen.getByRole('button', { name: 'Undo (Ctrl+Z)' }) as HTMLButtonElement;
    const redo = screen.getByRole('button', { name: /^Redo/ }) as HTMLButtonElement;
    expect(screen.getByText('1 nodes')).toBeTruthy();
    expect(document.querySelector('.qv-topbar__title')!.textContent).toBe('');
    expect([undo.disabled, redo.disabled]).toEqual([true, true]);

    act(() => void useDocStore.getState().addChild(useDocStore.getState().doc.rootId));
    expect(screen.getByText('2 nodes')).toBeTruthy();
    expect(undo.disabled).toBe(false);
    fireEvent.click(undo);
    expect(screen.getByText('1 nodes')).toBeTruthy();
    expect([undo.disabled, redo.disabled]).toEqual([true, false]);
  });

  it('offers the default sample and the five stress sizes, and marks the open panels', () => {
    const props = renderTopBar({ inspectorOpen: true, outlineOpen: false });
    fireEvent.click(screen.getByText('Default sample'));
    for (const n of [200, 500, 1000, 2000, 5000]) fireEvent.click(screen.getByText(`Stress ${n}`));
    expect(props.onLoadSample).toHaveBeenCalledTimes(1);
    expect(vi.mocked(props.onLoadStress).mock.calls).toEqual([[200], [500], [1000], [2000], [5000]]);
    expect(screen.getByRole('button', { name: 'Node properties' }).className).toBe('is-active');
    expect(screen.getByRole('button', { name: 'Outline' }).className).toBe('');
    expect(screen.getByText('⌘K')).toBeTruthy();
  });
});

// @vitest-environment happy-dom
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { getLocale, setLocale } from '../../i18n';
import { SettingsModal, type SettingsModalProps } from './SettingsModal';
import { DEFAULT_SETTINGS } from './settings';

function setup(props: Partial<SettingsModalProps> = {}) {
  const handlers = {
    onChange: vi.fn(),
    onReset: vi.fn(),
    onClose: vi.fn(),
    onClearRecent: vi.fn(),
    confirm: vi.fn(() => true),
  };
  render(<SettingsModal open settings={DEFAULT_SETTINGS} {...handlers} {...props} />);
  return handlers;
}

const group = (name: string) => screen.getByRole('group', { name });
const active = (name: string) =>
  within(group(name))
    .queryAllByRole('button')
    .filter((button) => button.classList.contains('is-active'))
    .map((button) => button.textContent);

beforeEach(() => setLocale('en'));
afterEach(() => {
  cleanup();
  setLocale('en');
});

describe('SettingsModal', () => {
  it('offers the five sections with the current choices marked', () => {
    setup();
    expect(screen.getAllByRole('heading', { level: 3 }).map((h) => h.textContent)).toEqual([
      'Autosave',
      'Node Font Size',
      'Recent Files',
      'Language',
      'Other',
    ]);
    expect(
      within(group('Autosave'))
        .getAllByRole('button')
        .map((b) => b.textContent),
    ).toEqual(['Off', 'Every 5s', 'Every 10s', 'Every 30s', 'Every 1m']);
    expect(active('Autosave')).toEqual(['Every 10s']);
    expect(active('Node Font Size')).toEqual(['14 px']);
    expect(active('Recent Files')).toEqual(['10 items']);
    expect(active('Language')).toEqual(['English']);
  });

  it('marks no button for a stored value it does not offer', () => {
    setup({ settings: { ...DEFAULT_SETTINGS, recentLimit: 7 } });
    expect(active('Recent Files')).toEqual([]);
  });

  it.each([
    ['Autosave', 'Off', { autosaveIntervalMs: 0 }],
    ['Autosave', 'Every 1m', { autosaveIntervalMs: 60000 }],
    ['Node Font Size', '18 px', { nodeFontSizePx: 18 }],
    ['Recent Files', '5 items', { recentLimit: 5 }],
  ])('in %s, %s changes only its own key', (section, label, partial) => {
    const { onChange } = setup();
    fireEvent.click(within(group(section)).getByRole('button', { name: label }));
    expect(onChange).toHaveBeenCalledWith(partial);
  });

  it('clears the recent list only after the confirmation, and resets without one', () => {
    const handlers = setup();
    handlers.confirm.mockReturnValueOnce(false);
    fireEvent.click(screen.getByRole('button', { name: 'Clear Recent Files' }));
    expect(handlers.onClearRecent).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole('button', { name: 'Clear Recent Files' }));
    expect(handlers.confirm).toHaveBeenCalledWith('Clear the recent files list? This cannot be undone.');
    expect(handlers.onClearRecent).toHaveBeenCalledTimes(1);
    fireEvent.click(screen.getByRole('button', { name: 'Reset to Defaults' }));
    expect(handlers.onReset).toHaveBeenCalledTimes(1);
    expect(handlers.confirm).toHaveBeenCalledTimes(2);
  });

  it('switches the language at once and redraws in it', () => {
    setup();
    act(() => fireEvent.click(screen.getByRole('button', { name: '中文' })));
    expect(getLocale()).toBe('zh');
    expect(screen.getByRole('dialog', { name: '偏好设置' })).toBeTruthy();
    expect(active('语言')).toEqual(['中文']);
  });

  it('closes on Escape without stopping it, and from the backdrop, the close and the done button', () => {
    const { onClose } = setup();
    const later = vi.fn();
    window.addEventListener('keydown', later);
    const escape = new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true });
    window.dispatchEvent(escape);
    window.removeEventListener('keydown', later);
    expect(escape.defaultPrevented).toBe(true);
    expect(later).toHaveBeenCalledTimes(1);
    expect(onClose).toHaveBeenCalledTimes(1);
    fireEvent.click(screen.getByText('Changes take effect immediately'));
    expect(onClose).toHaveBeenCalledTimes(1);
    fireEvent.click(screen.getByRole('dialog').parentElement!);
    fireEvent.click(screen.getByRole('button', { name: 'Close' }));
    fireEvent.click(screen.getByRole('button', { name: 'Done' }));
    expect(onClose).toHaveBeenCalledTimes(4);
  });

  it('draws nothing while closed', () => {
    setup({ open: false });
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});

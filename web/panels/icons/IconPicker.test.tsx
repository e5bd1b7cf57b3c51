// @vitest-environment happy-dom
import { cleanup, fireEvent, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setLocale } from '../../i18n';
import { IconPicker, type IconPickerProps } from './IconPicker';
import { RECENT_ICONS_KEY, loadRecentIcons } from './recentIcons';

let anchor: HTMLButtonElement;
const bubbling: string[] = [];
const onWindowKey = (e: KeyboardEvent) => bubbling.push(e.key);

function placeAnchor(left: number, bottom: number) {
  anchor.getBoundingClientRect = () =>
    ({
      left,
      bottom,
      top: bottom - 36,
      right: left + 36,
      width: 36,
      height: 36,
      x: left,
      y: bottom - 36,
    }) as DOMRect;
}

function props(extra: Partial<IconPickerProps> = {}): IconPickerProps {
  return { open: true, selected: undefined, onPick: vi.fn(), onClose: vi.fn(), anchorEl: anchor, ...extra };
}

function picker(container: HTMLElement) {
  const root = () => container.querySelector('.qv-icon-picker') as HTMLElement | null;
  const tabs = () => [...container.querySelectorAll<HTMLElement>('.qv-icon-picker__tab')];
  const activeTab = () => container.querySelector('.qv-icon-picker__tab.is-active')?.textContent;
  const cells = () => [...container.querySelectorAll<HTMLElement>('.qv-icon-picker__cell')];
  return { root, tabs, activeTab, cells };
}

beforeEach(() => {
  setLocale('en');
  localStorage.clear();
  anchor = document.createElement('button');
  document.body.append(anchor);
  placeAnchor(100, 200);
  bubbling.length = 0;
  window.addEventListener('keydown', onWindowKey);
});
afterEach(() => {
  window.removeEventListener('keydown', onWindowKey);
  cleanup();
  anchor.remove();
});

describe('icon picker', () => {
  it('draws nothing while closed or without an anchor', () => {
    expect(render(<IconPicker {...props({ open: false })} />).container.innerHTML).toBe('');
    expect(render(<IconPicker {...props({ anchorEl: null })} />).container.innerHTML).toBe('');
  });

  it('opens on Common without recent icons; a pick is remembered and the next opening starts on Recent', () => {
    const p = props();
    const { container, unmount } = render(<IconPicker {...p} />);
    const view = picker(container);
    expect(view.tabs().map((tab) => tab.textContent)).toEqual([
      'Common',
      'Faces',
      'Nature',
      'Food',
      'Activity',
      'Travel',
      'Objects',
      'Symbols',
    ]);
    expect(view.activeTab()).toBe('Common');
    expect(view.cells()).toHaveLength(30);
    expect(view.root()?.getAttribute('aria-label')).toBe('Icon picker');
    fireEvent.click(view.cells()[4]);
    expect(p.onPick).toHaveBeenCalledWith('🎯');
    expect(p.onClose).toHaveBeenCalledTimes(1);
    expect(localStorage.getItem(RECENT_ICONS_KEY)).toBe('["🎯"]');
    unmount();

    const again = render(<IconPicker {...props({ selected: '🎯' })} />);
    const next = picker(again.container);
    expect(next.activeTab()).toBe('Recent');
    expect(next.cells().map((c) => c.textContent)).toEqual(['🎯']);
    expect(next.cells()[0].className).toContain('is-active');
    fireEvent.click(next.tabs()[3]); // after Recent and Common
    expect(next.activeTab()).toBe('Nature');
    expect(next.cells()).toHaveLength(50);
  });

  it('Clear is disabled without an icon; with one it clears and leaves the recent list alone', () => {
    localStorage.setItem(RECENT_ICONS_KEY, '["⭐"]');
    const none = render(<IconPicker {...props()} />);
    expect(
      (none.container.querySelector('.qv-icon-picker__footer button') as HTMLButtonElement).disabled,
    ).toBe(true);
    none.unmount();
    const p = props({ selected: '⭐' });
    const { container } = render(<IconPicker {...p} />);
    fireEvent.click(container.querySelector('.qv-icon-picker__footer button') as HTMLElement);
    expect(p.onPick).toHaveBeenCalledWith(null);
    expect(p.onClose).toHaveBeenCalledTimes(1);
    expect(loadRecentIcons()).toEqual(['⭐']);
  });

  it('Escape closes the picker and reaches no other listener', () => {
    const p = props();
    render(<IconPicker {...p} />);
    fireEvent.keyDown(document.body, { key: 'Escape' });
    expect(p.onClose).toHaveBeenCalledTimes(1);
    expect(bubbling).toEqual([]);
    fireEvent.keyDown(document.body, { key: 'a' });
    expect(bubbling).toEqual(['a']);
  });

  it('a press outside closes; presses inside and on the anchor do not', () => {
    const p = props();
    const { container } = render(<IconPicker {...p} />);
    fireEvent.pointerDown(container.querySelector('.qv-icon-picker__grid') as HTMLElement);
    fireEvent.pointerDown(anchor);
    expect(p.onClose).not.toHaveBeenCalled();
    fireEvent.pointerDown(document.body);
    expect(p.onClose).toHaveBeenCalledTimes(1);
  });

  it('hangs 6 px under the anchor and keeps 12 px from the right edge of the window', () => {
    const near = render(<IconPicker {...props()} />);
    expect(picker(near.container).root()?.style.left).toBe('100px');
    expect(picker(near.container).root()?.style.top).toBe('206px');
    near.unmount();
    placeAnchor(window.innerWidth - 40, 80);
    const edge = render(<IconPicker {...props()} />);
    expect(picker(edge.container).root()?.style.left).toBe(`${window.innerWidth - 372}px`);
  });
});

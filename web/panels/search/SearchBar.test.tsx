// @vitest-environment happy-dom
import { cleanup, fireEvent, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setLocale } from '../../i18n';
import { SearchBar, type SearchBarProps } from './SearchBar';

function props(extra: Partial<SearchBarProps> = {}): SearchBarProps {
  return {
    open: true,
    query: 'ab',
    totalHits: 3,
    currentIndex: 1,
    onQueryChange: vi.fn(),
    onNext: vi.fn(),
    onPrev: vi.fn(),
    onClose: vi.fn(),
    ...extra,
  };
}

const windowKeys: string[] = [];
const onWindowKey = (e: KeyboardEvent) => windowKeys.push(e.key);

beforeEach(() => {
  setLocale('en');
  windowKeys.length = 0;
  window.addEventListener('keydown', onWindowKey);
});
afterEach(() => {
  window.removeEventListener('keydown', onWindowKey);
  cleanup();
});

function input(container: HTMLElement) {
  return container.querySelector('.qv-search__input') as HTMLInputElement;
}

describe('search bar', () => {
  it('draws nothing while closed, and takes the focus when it opens', () => {
    const { container, rerender } = render(<SearchBar {...props({ open: false })} />);
    expect(container.innerHTML).toBe('');
    rerender(<SearchBar {...props()} />);
    expect(document.activeElement).toBe(input(container));
    expect(input(container).value).toBe('ab');
    expect(input(container).placeholder).toBe('Search node text and notes…');
    expect(container.querySelector('.qv-search__count')?.textContent).toBe('2 / 3');
    const close = container.querySelector('.qv-search__close') as HTMLElement;
    expect([close.title, close.getAttribute('aria-label'), close.textContent]).toEqual([
      'Close (Esc)',
      'Close',
      '×',
    ]);
  });

  it.each([
    { query: '', total: 0, count: '', disabled: true },
    { query: '  ', total: 0, count: 'No match', disabled: true },
    { query: 'a', total: 7, count: '1 / 7', disabled: false },
  ])('counter "$count" and arrows disabled $disabled for "$query"', ({ query, total, count, disabled }) => {
    const { container } = render(<SearchBar {...props({ query, totalHits: total, currentIndex: 0 })} />);
    expect(container.querySelector('.qv-search__count')?.textContent).toBe(count);
    const navs = [...container.querySelectorAll<HTMLButtonElement>('.qv-search__nav')];
    expect(navs.map((b) => b.disabled)).toEqual([disabled, disabled]);
    expect(navs.map((b) => b.getAttribute('aria-label'))).toEqual(['Previous (Shift+Enter)', 'Next (Enter)']);
  });

  it('reports typing, steps with Enter, Shift+Enter and F3, closes on Escape, and lets the keys go on', () => {
    const p = props();
    const { container } = render(<SearchBar {...p} />);
    fireEvent.change(input(container), { target: { value: 'abc' } });
    expect(p.onQueryChange).toHaveBeenCalledWith('abc');
    fireEvent.keyDown(input(container), { key: 'Enter' });
    fireEvent.keyDown(input(container), { key: 'F3' });
    fireEvent.keyDown(input(container), { key: 'Enter', shiftKey: true });
    fireEvent.keyDown(input(container), { key: 'F3', shiftKey: true });
    expect(p.onNext).toHaveBeenCalledTimes(2);
    expect(p.onPrev).toHaveBeenCalledTimes(2);
    fireEvent.keyDown(input(container), { key: 'Escape' });
    expect(p.onClose).toHaveBeenCalledTimes(1);
    expect(windowKeys).toEqual(['Enter', 'F3', 'Enter', 'F3', 'Escape']);
  });

  it('leaves Enter and Escape to an input method while it composes', () => {
    const p = props();
    const { container } = render(<SearchBar {...p} />);
    fireEvent.keyDown(input(container), { key: 'Enter', isComposing: true });
    fireEvent.keyDown(input(container), { key: 'Escape', keyCode: 229 });
    expect(p.onNext).not.toHaveBeenCalled();
    expect(p.onClose).not.toHaveBeenCalled();
  });

  it('the buttons step and close', () => {
    const p = props();
    const { container } = render(<SearchBar {...p} />);
    const [prev, next] = container.querySelectorAll<HTMLButtonElement>('.qv-search__nav');
    fireEvent.click(prev);
    fireEvent.click(next);
    fireEvent.click(container.querySelector('.qv-search__close') as HTMLElement);
    expect(
      [p.onPrev, p.onNext, p.onClose].map((f) => (f as ReturnType<typeof vi.fn>).mock.calls.length),
    ).toEqual([1, 1, 1]);
  });
});

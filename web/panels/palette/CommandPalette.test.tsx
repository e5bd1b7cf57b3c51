// @vitest-environment happy-dom
import { act, cleanup, fireEvent, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setLocale } from '../../i18n';
import { docFrom } from '../../model/testing/fixtures';
import type { MapDocument } from '../../model/types';
import { CommandPalette, type CommandPaletteProps } from './CommandPalette';
import { paletteSpecsOf, sixteenCommands } from './testing/paletteFixture';

let ran: string[] = [];
const windowKeys: string[] = [];
const onWindowKey = (e: KeyboardEvent) => windowKeys.push(e.key);

const doc: MapDocument = docFrom(
  { R: ['A', 'B'], B: ['B1'] },
  {
    R: { text: 'Root' },
    A: { text: 'export plan' },
    B: { text: 'Beta', collapsed: true },
    B1: { text: 'hidden' },
  },
);

function props(extra: Partial<CommandPaletteProps> = {}): CommandPaletteProps {
  return {
    open: true,
    onClose: vi.fn(),
    doc,
    commands: paletteSpecsOf(sixteenCommands(ran)),
    onFocusNode: vi.fn(),
    ...extra,
  };
}

function parts(container: HTMLElement) {
  const input = container.querySelector('.qv-palette__input') as HTMLInputElement;
  const items = () => [...container.querySelectorAll<HTMLElement>('.qv-palette__item')];
  const titles = () => items().map((i) => i.querySelector('.qv-palette__title')?.textContent);
  const activeTitle = () =>
    container.querySelector('[data-active="true"] .qv-palette__title')?.textContent ?? null;
  return { input, items, titles, activeTitle };
}

beforeEach(() => {
  setLocale('en');
  ran = [];
  windowKeys.length = 0;
  window.addEventListener('keydown', onWindowKey);
});
afterEach(() => {
  window.removeEventListener('keydown', onWindowKey);
  cleanup();
});

describe('command palette', () => {
  it('draws nothing while closed; opens empty and focused with the first entry active', () => {
    const p = props({ open: false });
    const { container, rerender } = render(<CommandPalette {...p} />);
    expect(container.innerHTML).toBe('');
    rerender(<CommandPalette {...p} open />);
    const { input, items, activeTitle } = parts(container);
    expect(document.activeElement).toBe(input);
    expect(input.value).toBe('');
    expect(input.placeholder).toBe('Search nodes or commands…');
    expect(items()).toHaveLength(16 + 4);
    expect(activeTitle()).toBe('New Document');
    const first = items()[0];
    expect([...first.children].map((c) => c.className)).toEqual([
      'qv-palette__group',
      'qv-palette__title',
      'qv-palette__hint',
    ]);
    expect(items()[3].querySelector('.qv-palette__hint')).toBeNull();
  });

  it('filters as typed, arrows move and clamp, Enter runs the active entry and closes', () => {
    const p = props();
    const { container } = render(<CommandPalette {...p} />);
    const { input, titles, activeTitle } = parts(container);
    fireEvent.change(input, { target: { value: 'export' } });
    expect(titles()).toEqual([
      'Export PNG',
      'Export SVG',
      'Export PDF',
      'Export Markdown',
      'Export OPML',
      'export plan',
    ]);
    fireEvent.keyDown(input, { key: 'ArrowUp' });
    expect(activeTitle()).toBe('Export PNG');
    for (let i = 0; i < 9; i++) fireEvent.keyDown(input, { key: 'ArrowDown' });
    expect(activeTitle()).toBe('export plan');
    fireEvent.change(input, { target: { value: 'exporT' } });
    expect(activeTitle()).toBe('Export PNG'); // a new query starts at the first entry again
    fireEvent.keyDown(input, { key: 'ArrowDown' });
    fireEvent.keyDown(input, { key: 'ArrowDown' });
    fireEvent.keyDown(input, { key: 'Enter' });
    expect(ran).toEqual(['export-pdf']);
    expect(p.onClose).toHaveBeenCalledTimes(1);
    expect(windowKeys).toContain('Enter'); // not stopped: the window's key map sees them too
  });

  it('with nothing matching shows "No results" and Enter neither runs nor closes', () => {
    const p = props();
    const { container } = render(<CommandPalette {...p} />);
    const { input } = parts(container);
    fireEvent.change(input, { target: { value: 'zzz' } });
    expect(container.querySelector('.qv-palette__empty')?.textContent).toBe('No results');
    fireEvent.keyDown(input, { key: 'Enter' });
    expect(p.onClose).not.toHaveBeenCalled();
  });

  it('an Enter or Escape of an input method does nothing', () => {
    const p = props();
    const { container } = render(<CommandPalette {...p} />);
    const { input } = parts(container);
    fireEvent.keyDown(input, { key: 'Enter', isComposing: true });
    fireEvent.keyDown(input, { key: 'Enter', keyCode: 229 });
    fireEvent.keyDown(input, { key: 'Escape', isComposing: true });
    expect(ran).not.toContain('new');
    expect(p.onClose).not.toHaveBeenCalled();
    fireEvent.keyDown(input, { key: 'Escape' });
    expect(p.onClose).toHaveBeenCalledTimes(1);
  });

  it('hover makes an entry active; a press runs it and leaves the focus in the input', () => {
    const p = props();
    const { container } = render(<CommandPalette {...p} />);
    const { input, items, activeTitle } = parts(container);
    fireEvent.pointerMove(items()[10]);
    expect(activeTitle()).toBe('Toggle Outline Panel');
    const pressed = fireEvent.pointerDown(items()[16 + 1]); // topics by title: Beta, export plan, hidden, Root
    expect(pressed).toBe(false);
    expect(document.activeElement).toBe(input);
    expect(p.onFocusNode).toHaveBeenCalledWith('A');
    expect(p.onClose).toHaveBeenCalledTimes(1);
  });

  it('a topic hidden in a collapsed branch is offered, and the main root is centred by its entry', () => {
    const p = props();
    const { container } = render(<CommandPalette {...p} />);
    const { items } = parts(container);
    const hints = items()
      .slice(16)
      .map((i) => [
        i.querySelector('.qv-palette__title')?.textContent,
        i.querySelector('.qv-palette__hint')?.textContent,
      ]);
    expect(hints).toEqual([
      ['Beta', 'Node'],
      ['export plan', 'Node'],
      ['hidden', 'Node'],
      ['Root', 'Center Node'],
    ]);
  });

  it('a click on the backdrop closes, a click inside does not', () => {
    const p = props();
    const { container } = render(<CommandPalette {...p} />);
    fireEvent.click(container.querySelector('.qv-palette') as HTMLElement);
    expect(p.onClose).not.toHaveBeenCalled();
    fireEvent.click(container.querySelector('.qv-palette-backdrop') as HTMLElement);
    expect(p.onClose).toHaveBeenCalledTimes(1);
  });

  it('reopening starts from an empty query, and the titles follow a language switch', () => {
    const p = props();
    const { container, rerender } = render(<CommandPalette {...p} />);
    fireEvent.change(parts(container).input, { target: { value: 'save' } });
    rerender(<CommandPalette {...p} open={false} />);
    act(() => setLocale('zh'));
    rerender(<CommandPalette {...p} open />);
    expect(parts(container).input.value).toBe('');
    expect(parts(container).titles()[0]).toBe('新建文档');
    act(() => setLocale('en'));
    expect(parts(container).titles()[0]).toBe('New Document');
  });

  it('keeps an entry active when the document shrinks the list under it', () => {
    const p = props();
    const { container, rerender } = render(<CommandPalette {...p} />);
    fireEvent.change(parts(container).input, { target: { value: 'e' } });
    const count = parts(container).items().length;
    for (let i = 0; i < count; i++) fireEvent.keyDown(parts(container).input, { key: 'ArrowDown' });
    rerender(<CommandPalette {...p} doc={docFrom({ R: [] }, { R: { text: 'x' } })} />);
    expect(parts(container).activeTitle()).not.toBeNull();
  });
});

// @vitest-environment happy-dom
import { cleanup, fireEvent, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setLocale } from '../../i18n';
import { LinkEditor, type LinkEditorProps } from './LinkEditor';

const windowKeys: string[] = [];
const onWindowKey = (e: KeyboardEvent) => windowKeys.push(e.key);

function props(extra: Partial<LinkEditorProps> = {}): LinkEditorProps {
  return {
    open: true,
    initialText: 'beta',
    pos: { left: 300, top: 120 },
    onCommit: vi.fn(),
    onClose: vi.fn(),
    ...extra,
  };
}

function fields(root: HTMLElement) {
  const [url, text] = [...root.querySelectorAll<HTMLInputElement>('.qv-link-editor__input')];
  return { url, text };
}

beforeEach(() => {
  setLocale('en');
  windowKeys.length = 0;
  window.addEventListener('keydown', onWindowKey);
});
afterEach(() => {
  window.removeEventListener('keydown', onWindowKey);
  cleanup();
});

describe('link editor', () => {
  it('draws nothing while closed or unplaced', () => {
    expect(render(<LinkEditor {...props({ open: false })} />).container.innerHTML).toBe('');
    expect(render(<LinkEditor {...props({ pos: null })} />).container.innerHTML).toBe('');
  });

  it('opens at its place with the URL field focused on "https://" and the selected text', () => {
    const { container } = render(<LinkEditor {...props()} />);
    const editor = container.querySelector('.qv-link-editor') as HTMLElement;
    expect([editor.style.left, editor.style.top, editor.getAttribute('role')]).toEqual([
      '300px',
      '120px',
      'dialog',
    ]);
    const { url, text } = fields(container);
    expect(document.activeElement).toBe(url);
    expect([url.value, url.selectionStart, url.placeholder, url.getAttribute('spellcheck')]).toEqual([
      'https://',
      8,
      'https://...',
      'false',
    ]);
    expect([text.value, text.placeholder]).toEqual(['beta', 'beta']);
    expect(container.querySelector('.qv-link-editor__label')?.textContent).toBe('URL');
  });

  it('an empty selection leaves the text field empty with its placeholder', () => {
    const { container } = render(<LinkEditor {...props({ initialText: '' })} />);
    expect(fields(container).text.placeholder).toBe('Link text');
  });

  it.each([
    {
      name: 'Enter in the URL field',
      act: (root: HTMLElement) => fireEvent.keyDown(fields(root).url, { key: 'Enter' }),
    },
    {
      name: 'Enter in the text field',
      act: (root: HTMLElement) => fireEvent.keyDown(fields(root).text, { key: 'Enter' }),
    },
    {
      name: 'the Insert button',
      act: (root: HTMLElement) => fireEvent.click(root.querySelector('.qv-btn-primary') as HTMLElement),
    },
  ])('$name commits the link', ({ act }) => {
    const p = props();
    const { container } = render(<LinkEditor {...p} />);
    fireEvent.change(fields(container).url, { target: { value: ' https://a.test/$&x ' } });
    fireEvent.change(fields(container).text, { target: { value: '   ' } });
    act(container);
    expect(p.onCommit).toHaveBeenCalledWith('beta', 'https://a.test/$&x');
    expect(p.onClose).not.toHaveBeenCalled();
  });

  it('a bare scheme or an empty URL only closes; Escape closes without writing', () => {
    const p = props();
    const { container } = render(<LinkEditor {...p} />);
    fireEvent.keyDown(fields(container).url, { key: 'Enter' });
    fireEvent.change(fields(container).url, { target: { value: ' http:// ' } });
    fireEvent.keyDown(fields(container).text, { key: 'Enter' });
    fireEvent.keyDown(fields(container).text, { key: 'Escape' });
    expect(p.onCommit).not.toHaveBeenCalled();
    expect(p.onClose).toHaveBeenCalledTimes(3);
  });

  it('keeps every key from the window, leaves Enter and Escape to a composition, and ignores presses outside', () => {
    const p = props();
    const { container } = render(<LinkEditor {...p} />);
    fireEvent.change(fields(container).url, { target: { value: 'https://a.test' } });
    for (const key of ['k', 'f', 'z']) fireEvent.keyDown(fields(container).url, { key, ctrlKey: true });
    fireEvent.keyDown(fields(container).url, { key: 'Enter', isComposing: true });
    fireEvent.keyDown(fields(container).text, { key: 'Escape', keyCode: 229 });
    fireEvent.pointerDown(document.body);
    expect(windowKeys).toEqual([]);
    expect(p.onCommit).not.toHaveBeenCalled();
    expect(p.onClose).not.toHaveBeenCalled();
  });

  it('a new selection while open starts both fields again', () => {
    const p = props();
    const { container, rerender } = render(<LinkEditor {...p} />);
    fireEvent.change(fields(container).url, { target: { value: 'https://typed' } });
    rerender(<LinkEditor {...p} initialText="gamma" />);
    expect([fields(container).url.value, fields(container).text.value]).toEqual(['https://', 'gamma']);
  });
});

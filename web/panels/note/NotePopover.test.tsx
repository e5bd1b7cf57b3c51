// @vitest-environment happy-dom
import { act, cleanup, fireEvent, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useStore } from 'zustand';
import type { Viewport } from '../../canvas/viewport/viewport';
import { setLocale } from '../../i18n';
import { createDocStore, type DocStore } from '../../model';
import { docFrom } from '../../model/testing/fixtures';
import { storeTypedInput } from '../../canvas/editor/typedInput';
import { NotePopover } from './NotePopover';

let store: DocStore;
let container: HTMLDivElement;
let onClose: ReturnType<typeof vi.fn<() => void>>;
const windowKeys: string[] = [];
const onWindowKey = (e: KeyboardEvent) => windowKeys.push(e.key);

// The canvas viewport element: 1000 x 600, its corner at (240, 76) in the window.
function makeContainer() {
  const el = document.createElement('div');
  Object.defineProperty(el, 'clientWidth', { value: 1000 });
  Object.defineProperty(el, 'clientHeight', { value: 600 });
  el.getBoundingClientRect = () => ({
    left: 240,
    top: 76,
    right: 1240,
    bottom: 676,
    width: 1000,
    height: 600,
    x: 240,
    y: 76,
    toJSON: () => ({}),
  });
  document.body.append(el);
  return el;
}

const boxes = {
  A: { x: 100, y: 100, w: 120, h: 40 },
  B: { x: 900, y: 100, w: 80, h: 40 },
};

function layoutOf(ids: (keyof typeof boxes)[]) {
  return {
    positions: new Map(ids.map((id) => [id, { x: boxes[id].x, y: boxes[id].y }])),
    measurements: new Map(ids.map((id) => [id, { width: boxes[id].w, height: boxes[id].h }])),
  };
}

function Harness(props: {
  nodeId: string | null;
  open?: boolean;
  viewport?: Viewport;
  ids?: (keyof typeof boxes)[];
}) {
  const doc = useStore(store, (s) => s.doc);
  return (
    <NotePopover
      open={props.open ?? true}
      nodeId={props.nodeId}
      doc={doc}
      layout={layoutOf(props.ids ?? ['A', 'B'])}
      viewport={props.viewport ?? { tx: 0, ty: 0, scale: 1 }}
      containerEl={container}
      actions={store.getState()}
      onClose={onClose}
    />
  );
}

function parts(root: HTMLElement) {
  const popover = () => root.querySelector<HTMLElement>('.qv-note-popover');
  const area = () => root.querySelector('.qv-note-popover__textarea') as HTMLTextAreaElement;
  return { popover, area };
}

const note = (id: string) => store.getState().doc.nodes[id].note;
const undoCount = () => store.getState().history.undo.length;

beforeEach(() => {
  setLocale('en');
  store = createDocStore(
    docFrom(
      { R: ['A', 'B'] },
      { A: { note: 'old', text: '**A very long topic title that goes on**' }, B: { text: '' } },
    ),
  );
  container = makeContainer();
  onClose = vi.fn<() => void>();
  windowKeys.length = 0;
  window.addEventListener('keydown', onWindowKey);
});
afterEach(() => {
  window.removeEventListener('keydown', onWindowKey);
  cleanup();
  container.remove();
});

describe('note popover', () => {
  it('draws nothing while closed, for a missing topic or one that never had a place', () => {
    expect(render(<Harness nodeId="A" open={false} />).container.innerHTML).toBe('');
    expect(render(<Harness nodeId="ghost" />).container.innerHTML).toBe('');
    expect(render(<Harness nodeId="A" ids={[]} />).container.innerHTML).toBe('');
  });

  it('opens beside the topic with its note, focused, and the title cut to 24 characters', () => {
    const { container: root } = render(<Harness nodeId="A" />);
    const { popover, area } = parts(root);
    expect(popover()?.style.left).toBe(`${240 + 232}px`);
    expect(popover()?.style.top).toBe(`${76 + 100}px`);
    expect(popover()?.getAttribute('role')).toBe('dialog');
    expect(area().value).toBe('old');
    expect(document.activeElement).toBe(area());
    const target = root.querySelector('.qv-note-popover__target') as HTMLElement;
    expect(target.textContent).toBe('A very long topic title ');
    expect(target.title).toBe('A very long topic title that goes on');
  });

  it('goes below a topic near the right edge, follows pan and zoom, and stays put when the topic loses its place', () => {
    const { container: root, rerender } = render(<Harness nodeId="B" />);
    const { popover } = parts(root);
    expect([popover()?.style.left, popover()?.style.top]).toEqual([`${240 + 712}px`, `${76 + 152}px`]);
    expect(root.querySelector('.qv-note-popover__target')?.textContent).toBe('Untitled');
    // Panned so the box is near the left edge: back to the right side of the box.
    rerender(<Harness nodeId="B" viewport={{ tx: -500, ty: 20, scale: 0.5 }} />);
    expect([popover()?.style.left, popover()?.style.top]).toEqual([`${240 + 2}px`, `${76 + 70}px`]);
    rerender(<Harness nodeId="B" viewport={{ tx: 0, ty: 0, scale: 1 }} ids={['A']} />);
    expect([popover()?.style.left, popover()?.style.top]).toEqual([`${240 + 2}px`, `${76 + 70}px`]);
  });

  it.each([
    {
      name: 'Ctrl+Enter',
      finish: (area: HTMLElement) => fireEvent.keyDown(area, { key: 'Enter', ctrlKey: true }),
    },
    {
      name: 'Cmd+Enter',
      finish: (area: HTMLElement) => fireEvent.keyDown(area, { key: 'Enter', metaKey: true }),
    },
    {
      name: 'the Done button',
      finish: (_: HTMLElement, root: HTMLElement) =>
        fireEvent.click(root.querySelector('.qv-btn-ghost') as HTMLElement),
    },
    { name: 'a press outside', finish: () => fireEvent.pointerDown(document.body) },
  ])('$name saves the note as typed and closes', ({ finish }) => {
    const { container: root } = render(<Harness nodeId="A" />);
    fireEvent.change(parts(root).area(), { target: { value: '  kept spaces  ' } });
    finish(parts(root).area(), root);
    expect(note('A')).toBe('  kept spaces  ');
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('Escape after typing closes without writing; a press inside does not close', () => {
    const { container: root, unmount } = render(<Harness nodeId="A" />);
    fireEvent.pointerDown(parts(root).area());
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.change(parts(root).area(), { target: { value: 'typed' } });
    fireEvent.keyDown(parts(root).area(), { key: 'Escape' });
    expect(onClose).toHaveBeenCalledTimes(1);
    unmount();
    expect(note('A')).toBe('old');
    expect(undoCount()).toBe(0);
  });

  it('stores what is typed when the page is left, and stays open', () => {
    const { container: root, unmount } = render(<Harness nodeId="A" />);
    fireEvent.change(parts(root).area(), { target: { value: 'typed' } });
    act(() => storeTypedInput());
    expect(note('A')).toBe('typed');
    expect(onClose).not.toHaveBeenCalled();
    unmount();
    act(() => storeTypedInput());
    expect(undoCount()).toBe(1);
  });

  it('an unchanged note writes nothing; blanks remove it; Enter alone is a new line', () => {
    const first = render(<Harness nodeId="A" />);
    fireEvent.keyDown(parts(first.container).area(), { key: 'Enter' });
    fireEvent.click(first.container.querySelector('.qv-btn-ghost') as HTMLElement);
    first.unmount();
    expect(undoCount()).toBe(0);
    const second = render(<Harness nodeId="A" />);
    fireEvent.change(parts(second.container).area(), { target: { value: '   ' } });
    fireEvent.keyDown(parts(second.container).area(), { key: 'Enter', ctrlKey: true });
    expect(note('A')).toBeUndefined();
    expect(undoCount()).toBe(1);
  });

  it('keeps every key from the window, and leaves Escape and Enter to a composition', () => {
    const { container: root } = render(<Harness nodeId="A" />);
    for (const key of ['z', 'Delete', 'f', 'Tab'])
      fireEvent.keyDown(parts(root).area(), { key, ctrlKey: true });
    fireEvent.keyDown(parts(root).area(), { key: 'Escape', isComposing: true });
    fireEvent.keyDown(parts(root).area(), { key: 'Enter', ctrlKey: true, keyCode: 229 });
    expect(windowKeys).toEqual([]);
    expect(onClose).not.toHaveBeenCalled();
  });

  it('follows a note changed elsewhere until something is typed, and then keeps what is typed', () => {
    const { container: root } = render(<Harness nodeId="A" />);
    act(() => store.getState().setNote('A', 'from elsewhere'));
    expect(parts(root).area().value).toBe('from elsewhere');
    fireEvent.click(root.querySelector('.qv-btn-ghost') as HTMLElement);
    expect(note('A')).toBe('from elsewhere');
    expect(undoCount()).toBe(1);
    cleanup();

    const again = render(<Harness nodeId="A" />);
    const area = parts(again.container).area();
    fireEvent.change(area, { target: { value: area.value + '!' } });
    act(() => store.getState().setNote('A', 'changed again'));
    expect(parts(again.container).area().value).toBe('from elsewhere!');
    fireEvent.keyDown(parts(again.container).area(), { key: 'Enter', ctrlKey: true });
    expect(note('A')).toBe('from elsewhere!');
  });

  it('switching to another topic while open saves what was typed for the first and loads the second', () => {
    act(() => store.getState().setNote('B', 'b note'));
    const { container: root, rerender } = render(<Harness nodeId="A" />);
    fireEvent.change(parts(root).area(), { target: { value: 'typed for A' } });
    rerender(<Harness nodeId="B" />);
    expect(note('A')).toBe('typed for A');
    expect(parts(root).area().value).toBe('b note');
    expect(document.activeElement).toBe(parts(root).area());
  });
});

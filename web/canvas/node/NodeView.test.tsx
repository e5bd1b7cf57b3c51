// @vitest-environment happy-dom
import { act, cleanup, fireEvent, render } from '@testing-library/react';
import type { ReactNode } from 'react';
import { useStore } from 'zustand';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setLocale } from '../../i18n';
import { getPalette } from '../../layout';
import { buildMap } from '../../layout/testing/buildMap';
import { useDocStore } from '../../model';
import type { MapNode } from '../../model/types';
import { EditorProvider } from '../editor/EditorContext';
import { testEditor } from '../editor/testing/testEditor';
import { MemoNodeView, sameNodeViewProps, type NodeViewProps } from './NodeView';

const image = { src: 'data:image/png;base64,AAAA', naturalWidth: 400, naturalHeight: 200 };
const doc = buildMap([
  { id: 'r', parent: null, text: '' },
  { id: 'a', parent: 'r', text: 'A', task: { done: true, priority: 2 }, icon: '🎯', note: 'remember' },
  { id: 'a1', parent: 'a', text: 'leaf' },
  { id: 'pic', parent: 'r', text: 'picture', image: { ...image, displayWidth: 100 } },
  { id: 'F', parent: null, text: '', style: { fill: '#123456' } },
]);

function props(id: string, extra: Partial<NodeViewProps> = {}): NodeViewProps {
  return {
    node: useDocStore.getState().doc.nodes[id],
    isRoot: useDocStore.getState().doc.nodes[id].parentId === null,
    isSelected: false,
    isEditing: false,
    isDragOver: false,
    isDragging: false,
    isSearchHit: false,
    isSearchCurrent: false,
    x: 10,
    y: 20,
    palette: getPalette('daylight'),
    onMeasured: vi.fn(),
    onPointerDownNode: vi.fn(),
    ...extra,
  };
}

const editor = testEditor({ store: useDocStore });
const wrapper = ({ children }: { children: ReactNode }) => (
  <EditorProvider editor={editor}>{children}</EditorProvider>
);

function box(container: HTMLElement): HTMLElement {
  return container.querySelector('.qv-node') as HTMLElement;
}

beforeEach(() => {
  setLocale('en');
  useDocStore.getState().loadDoc(structuredClone(doc));
  // A map already shown: its boxes' classes are those of their record and state alone.
  editor.canvas.state.setState({ drawingAnew: false });
});
afterEach(cleanup);

describe('topic box contents', () => {
  it('draws a done task with priority, its icon, text and note button in order', () => {
    const onOpenNote = vi.fn();
    const { container } = render(<MemoNodeView {...props('a', { onOpenNote, onAddChild: vi.fn() })} />, {
      wrapper,
    });
    const el = box(container);
    expect(el.className).toBe('qv-node has-task is-done has-note prio-2');
    expect(el.dataset.nodeId).toBe('a');
    expect([el.style.left, el.style.top]).toEqual(['10px', '20px']);
    fireEvent.pointerEnter(el);
    expect([...el.children].map((c) => c.className)).toEqual([
      'qv-node__checkbox',
      'qv-node__icon',
      'qv-node__text',
      'qv-node__note',
      'qv-node__collapse',
      'qv-node__add',
    ]);
    expect(el.querySelector('.qv-node__checkbox path')?.getAttribute('d')).toBe('M2 5.2L4 7.2L8 3');
    const note = el.querySelector('.qv-node__note') as HTMLElement;
    expect(note.title).toBe('remember');
    fireEvent.click(note);
    expect(onOpenNote).toHaveBeenCalledWith('a');
    expect(el.querySelector('.qv-node__collapse')?.textContent).toBe('\u2212');
    expect(el.querySelector('.qv-node__collapse')?.getAttribute('aria-label')).toBe('Collapse');
    expect(el.querySelector('.qv-node__add')?.getAttribute('title')).toBe('Add Child Node (Tab)');
    act(() => setLocale('zh'));
    expect(el.querySelector('.qv-node__add')?.getAttribute('title')).toBe('添加子节点 (Tab)');
    expect(el.querySelector('.qv-node__collapse')?.getAttribute('aria-label')).toBe('折叠');
  });

  it('toggles the task and the collapse from their buttons without selecting the topic', () => {
    useDocStore.getState().select('r');
    const { container, rerender } = render(<MemoNodeView {...props('a')} />, { wrapper });
    fireEvent.pointerDown(container.querySelector('.qv-node__checkbox')!, { button: 0 });
    fireEvent.click(container.querySelector('.qv-node__checkbox')!);
    fireEvent.pointerEnter(box(container));
    fireEvent.click(container.querySelector('.qv-node__collapse')!);
    const node = useDocStore.getState().doc.nodes.a;
    expect(node.task?.done).toBe(false);
    expect(node.collapsed).toBe(true);
    expect([...useDocStore.getState().selectedIds]).toEqual(['r']);
    rerender(<MemoNodeView {...props('a')} />);
    expect(container.querySelector('.qv-node__collapse')?.textContent).toBe('+');
    expect(box(container).classList.contains('is-collapsed')).toBe(true);
  });

  it('makes the hover controls when first pointed at; a selection or a collapse needs no hover', () => {
    const controls = (el: HTMLElement) =>
      [...el.querySelectorAll('.qv-node__collapse, .qv-node__add')].map((c) => c.className);
    const { container, rerender } = render(<MemoNodeView {...props('a', { onAddChild: vi.fn() })} />, {
      wrapper,
    });
    const el = box(container);
    expect(controls(el)).toEqual([]);
    rerender(<MemoNodeView {...props('a', { onAddChild: vi.fn(), isSelected: true })} />);
    expect(controls(el)).toEqual(['qv-node__add']);
    act(() => useDocStore.getState().toggleCollapse('a'));
    rerender(<MemoNodeView {...props('a', { onAddChild: vi.fn() })} />);
    expect(controls(el)).toEqual(['qv-node__collapse']);
    fireEvent.pointerEnter(el);
    fireEvent.pointerLeave(el);
    expect(controls(el)).toEqual(['qv-node__collapse', 'qv-node__add']);
  });

  it('draws roots alike with the centre fill and the placeholder, and no collapse control without children', () => {
    const { container } = render(<MemoNodeView {...props('F')} />, { wrapper });
    const el = box(container);
    expect(el.className).toBe('qv-node is-root');
    // The floating topic's own fill gives way to the centre fill.
    expect(el.style.backgroundColor).toMatch(/5b8fb9|91, 143, 185/i);
    expect(el.style.borderColor).toBe(el.style.backgroundColor);
    expect(el.querySelector('.qv-node__text')?.className).toBe('qv-node__text is-placeholder');
    expect(el.querySelector('.qv-node__text')?.textContent).toBe('Central Topic');
    expect(el.querySelector('.qv-node__collapse')).toBeNull();
    act(() => setLocale('zh'));
    expect(el.querySelector('.qv-node__text')?.textContent).toBe('中心主题');
  });

  it('puts an image above the content, widens the box and reports its size at once', () => {
    const onMeasured = vi.fn();
    const { container } = render(<MemoNodeView {...props('pic', { onMeasured })} />, { wrapper });
    const el = box(container);
    expect([...el.children].map((c) => c.className)).toEqual(['qv-node__image-wrap', 'qv-node__content']);
    expect(el.style.width).toBe('118px');
    const img = el.querySelector('img')!;
    expect(img.getAttribute('alt')).toBe('');
    expect(img.getAttribute('draggable')).toBe('false');
    expect(onMeasured).toHaveBeenCalledWith('pic', expect.any(Number), expect.any(Number), true);
  });
  it('draws a record with fields of the wrong type as if they were absent', () => {
    const odd = {
      ...doc.nodes.a1,
      text: 42,
      icon: { emoji: 'x' },
      task: 'soon',
      image: 5,
      note: 7,
      children: 'abc',
    } as unknown as MapNode;
    const { container } = render(<MemoNodeView {...props('a1', { node: odd, onOpenNote: vi.fn() })} />, {
      wrapper,
    });
    const el = box(container);
    expect(el.className).toBe('qv-node');
    expect([...el.children].map((c) => c.className)).toEqual(['qv-node__text is-placeholder']);
  });
});

describe('image resizing', () => {
  function startResize(container: HTMLElement) {
    fireEvent.pointerDown(container.querySelector('.qv-node__image-resize')!, { button: 0, clientX: 100 });
  }

  it('follows the pointer on the window and stores the clamped width once on release', () => {
    const { container } = render(<MemoNodeView {...props('pic')} />, { wrapper });
    startResize(container);
    act(() => void window.dispatchEvent(new MouseEvent('pointermove', { clientX: 130 })));
    expect(box(container).style.width).toBe('148px');
    act(() => void window.dispatchEvent(new MouseEvent('pointermove', { clientX: 0 })));
    act(() => void window.dispatchEvent(new MouseEvent('pointerup', { clientX: 0 })));
    expect(useDocStore.getState().doc.nodes.pic.image?.displayWidth).toBe(80);
    expect(useDocStore.getState().history.undo).toHaveLength(1);
  });

  it.each(['pointerup', 'pointercancel', 'blur'])(
    'stores nothing after %s without a move, or on cancel',
    (end) => {
      const { container } = render(<MemoNodeView {...props('pic')} />, { wrapper });
      startResize(container);
      if (end !== 'pointerup')
        act(() => void window.dispatchEvent(new MouseEvent('pointermove', { clientX: 160 })));
      act(() => void window.dispatchEvent(new Event(end)));
      expect(useDocStore.getState().doc.nodes.pic.image?.displayWidth).toBe(100);
      expect(box(container).style.width).toBe('118px');
      expect(useDocStore.getState().history.undo).toHaveLength(0);
    },
  );
});

describe('presses and redraws', () => {
  it('selects on a primary press (Shift adds, Ctrl does not), ignores other buttons and edits on double-click', () => {
    const onPointerDownNode = vi.fn();
    const { container } = render(<MemoNodeView {...props('a1', { onPointerDownNode })} />, { wrapper });
    const el = box(container);
    fireEvent.pointerDown(el, { button: 1 });
    expect(onPointerDownNode).not.toHaveBeenCalled();
    fireEvent.pointerDown(el, { button: 0, ctrlKey: true });
    expect([...useDocStore.getState().selectedIds]).toEqual(['a1']);
    fireEvent.pointerDown(el, { button: 0, shiftKey: true });
    expect([...useDocStore.getState().selectedIds]).toEqual([]);
    expect(onPointerDownNode).toHaveBeenCalledTimes(2);
    fireEvent.doubleClick(el);
    expect(useDocStore.getState().editingId).toBe('a1');
  });

  it('moves the same box to each new place, also when its record changes with it and back', () => {
    const { container, rerender } = render(<MemoNodeView {...props('a1')} />, { wrapper });
    const el = box(container);
    const field = el.querySelector('.qv-node__text');
    const place = () => [el.style.left, el.style.top];
    rerender(<MemoNodeView {...props('a1', { x: 36.5, y: -8 })} />);
    expect(place()).toEqual(['36.5px', '-8px']);
    const renamed = { ...useDocStore.getState().doc.nodes.a1, text: 'renamed' };
    rerender(<MemoNodeView {...props('a1', { node: renamed, x: 0, y: 20 })} />);
    expect(place()).toEqual(['0px', '20px']);
    rerender(<MemoNodeView {...props('a1', { node: renamed, x: 10, y: 20, isSelected: true })} />);
    expect(place()).toEqual(['10px', '20px']);
    expect(box(container)).toBe(el);
    expect(el.querySelector('.qv-node__text')).toBe(field);
    expect(field?.textContent).toBe('renamed');
  });

  it('is redrawn for a new record, place or state, but not for new measuring or press handlers', () => {
    const base = props('a1', { onAddChild: vi.fn() });
    expect(sameNodeViewProps(base, { ...base, onMeasured: vi.fn(), onPointerDownNode: vi.fn() })).toBe(true);
    for (const change of [
      { node: { ...base.node } },
      { x: 11 },
      { isSelected: true },
      { enterDelayMs: 24 },
      { onAddChild: vi.fn() },
      { palette: getPalette('forest') },
    ]) {
      expect(sameNodeViewProps(base, { ...base, ...change })).toBe(false);
    }
  });
});

describe('the text beside an image', () => {
  /** The box as the canvas draws it: the record and the edit state follow the store. */
  function Followed({ id }: { id: string }) {
    const node = useStore(useDocStore, (s) => s.doc.nodes[id]);
    const isEditing = useStore(useDocStore, (s) => s.editingId === id);
    return <MemoNodeView {...props(id, { node, isEditing })} />;
  }
  const field = (container: HTMLElement) => container.querySelector('.qv-node__text') as HTMLElement;
  const stored = (id: string) => useDocStore.getState().doc.nodes[id].text;
  const act$ = (run: () => void) => act(() => void run());

  it.each([
    { change: 'an image added', id: 'a1', image: image },
    { change: 'the image removed', id: 'pic', image: null },
  ])('is drawn and edited in the field that replaces the old one when $change', ({ id, image: next }) => {
    const { container } = render(<Followed id={id} />, { wrapper });
    const before = stored(id);
    act$(() => useDocStore.getState().setImage(id, next));
    expect(field(container).textContent).toBe(before);
    act$(() => useDocStore.getState().undo());
    expect(field(container).textContent).toBe(before);
    act$(() => useDocStore.getState().redo());
    expect(field(container).textContent).toBe(before);

    expect(field(container).getAttribute('contenteditable')).toBeNull();
    act$(() => useDocStore.getState().startEdit(id));
    expect(field(container).textContent).toBe(before);
    expect(document.activeElement).toBe(field(container));
    expect(field(container).getAttribute('contenteditable')).toBe('true');
    act$(() => fireEvent.keyDown(field(container), { key: 'Escape' }));
    expect(useDocStore.getState().editingId).toBeNull();
    expect(field(container).getAttribute('contenteditable')).toBeNull();
    expect(stored(id)).toBe(before);
  });

  it.each([
    { end: 'its field is left', finish: (el: HTMLElement) => el.blur() },
    { end: 'the edit is ended elsewhere', finish: () => useDocStore.getState().endEdit() },
    { end: 'the box goes away', finish: () => cleanup() },
  ])('keeps what was typed when an image arrives mid-edit and $end', ({ finish }) => {
    const { container } = render(<Followed id="a1" />, { wrapper });
    act$(() => useDocStore.getState().startEdit('a1'));
    field(container).textContent = 'typed before the image';
    act$(() => useDocStore.getState().setImage('a1', image));
    const replaced = field(container);
    expect(replaced.textContent).toBe('typed before the image');
    expect(document.activeElement).toBe(replaced);
    replaced.textContent += ', and after';
    act$(() => finish(replaced));
    expect(stored('a1')).toBe('typed before the image, and after');
  });
});

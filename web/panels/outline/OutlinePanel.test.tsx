// @vitest-environment happy-dom
import { act, cleanup, createEvent, fireEvent, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { useStore } from 'zustand';
import { setLocale } from '../../i18n';
import { createDocStore, type DocStore } from '../../model';
import { docFrom } from '../../model/testing/fixtures';
import type { MapDocument } from '../../model/types';
import { OutlinePanel } from './OutlinePanel';

interface HarnessProps {
  store: DocStore;
  onSelect: (id: string) => void;
}

function Harness({ store, onSelect }: HarnessProps) {
  const doc = useStore(store, (s) => s.doc);
  const selectedIds = useStore(store, (s) => s.selectedIds);
  const selectedId = [...selectedIds].at(-1) ?? null;
  return (
    <OutlinePanel
      doc={doc}
      selectedIds={selectedIds}
      selectedId={selectedId}
      actions={store.getState()}
      onSelect={onSelect}
    />
  );
}

// R [A [A1, A2], B, C [C1] (collapsed)], floating F [F1]
function fixture(): MapDocument {
  return docFrom(
    { R: ['A', 'B', 'C'], A: ['A1', 'A2'], C: ['C1'], F: ['F1'] },
    { C: { collapsed: true }, B: { text: '**bold** b' }, F1: { text: '' } },
  );
}

let store: DocStore;
let centred: string[];
let globalKeys: string[];
const onWindowKey = (e: KeyboardEvent) => globalKeys.push(e.key);

function setup(doc: MapDocument = fixture()) {
  store = createDocStore(doc);
  centred = [];
  const onSelect = (id: string) => {
    store.getState().select(id);
    centred.push(id);
  };
  const view = render(<Harness store={store} onSelect={onSelect} />);
  const row = (id: string) => view.container.querySelector(`[data-row-id="${id}"]`) as HTMLElement;
  const field = () => view.container.querySelector('.qv-outline__edit') as HTMLInputElement | null;
  const list = () => view.container.querySelector('.qv-outline__list') as HTMLElement;
  const rowIds = () =>
    [...view.container.querySelectorAll<HTMLElement>('.qv-outline__row')].map((r) => r.dataset.rowId);
  return { ...view, row, field, list, rowIds };
}

const state = () => store.getState();
const selected = () => [...state().selectedIds];
const textOf = (id: string) => state().doc.nodes[id]?.text;

beforeEach(() => {
  setLocale('en');
  globalKeys = [];
  window.addEventListener('keydown', onWindowKey);
});
afterEach(() => {
  window.removeEventListener('keydown', onWindowKey);
  cleanup();
});

describe('outline rows', () => {
  it('shows the shown tree with chevrons, dots, the count of every topic and the empty label', () => {
    const { container, row, rowIds } = setup();
    expect(rowIds()).toEqual(['R', 'A', 'A1', 'A2', 'B', 'C', 'F', 'F1']);
    expect(container.querySelector('.qv-outline__count')?.textContent).toBe('9');
    expect(row('C').querySelector('.qv-outline__chevron')?.textContent).toBe('▸');
    expect(row('C').getAttribute('aria-expanded')).toBe('false');
    expect(row('A').querySelector('.qv-outline__chevron')?.getAttribute('aria-label')).toBe('Collapse');
    expect(row('B').querySelector('.qv-outline__dot')?.textContent).toBe('·');
    expect(row('B').hasAttribute('aria-expanded')).toBe(false);
    expect(row('B').textContent).toContain('bold b');
    expect(row('F1').querySelector('.qv-outline__text')?.textContent).toBe('(empty node)');
    expect(row('F').className).toContain('is-root');
    expect(row('R').getAttribute('draggable')).toBe('false');
    expect(row('A').getAttribute('draggable')).toBe('true');
    expect(row('A1').style.paddingLeft).toBe('30px');
  });

  it('marks the selection active and makes only active rows tab stops', () => {
    const { row } = setup();
    act(() => state().selectMany(['A', 'B']));
    expect(row('A').className).toContain('is-active');
    expect(row('A').tabIndex).toBe(0);
    expect(row('R').tabIndex).toBe(-1);
  });

  it('follows changes made elsewhere, such as undo', () => {
    const { rowIds } = setup();
    act(() => void state().remove('A'));
    expect(rowIds()).not.toContain('A');
    act(() => state().undo());
    expect(rowIds()).toContain('A1');
  });
});

describe('clicks', () => {
  it('plain click selects and centres; shift selects a range either way with the lowest row primary', () => {
    const { row } = setup();
    fireEvent.click(row('B'));
    expect(selected()).toEqual(['B']);
    expect(centred).toEqual(['B']);
    fireEvent.click(row('A1'), { shiftKey: true });
    expect(selected()).toEqual(['A1', 'A2', 'B']);
    expect(state().selectedId()).toBe('B');
    fireEvent.click(row('F'), { shiftKey: true });
    expect(selected()).toEqual(['B', 'C', 'F']);
    expect(state().selectedId()).toBe('F');
    expect(centred).toEqual(['B']);
  });

  it('ctrl click toggles, so on the only selected topic it leaves nothing selected', () => {
    const { row } = setup();
    fireEvent.click(row('B'));
    fireEvent.click(row('B'), { ctrlKey: true });
    expect(selected()).toEqual([]);
    fireEvent.click(row('A'), { metaKey: true });
    fireEvent.click(row('A2'), { shiftKey: true }); // the ctrl-clicked topic is the anchor
    expect(selected()).toEqual(['A', 'A1', 'A2']);
    expect(centred).toEqual(['B']);
  });

  it('the chevron only toggles the branch', () => {
    const { row, rowIds } = setup();
    fireEvent.click(row('C').querySelector('.qv-outline__chevron') as Element);
    expect(rowIds()).toContain('C1');
    expect(selected()).toEqual(['R']);
    expect(state().history.undo).toHaveLength(1);
  });
});

describe('renaming in place', () => {
  it('shows the stored markup; Escape after typing writes nothing and focuses the row', () => {
    const { row, field } = setup();
    fireEvent.doubleClick(row('B'));
    expect(field()?.value).toBe('**bold** b');
    expect(row('B').className).toContain('is-editing');
    expect(row('B').getAttribute('draggable')).toBe('false');
    expect(document.activeElement).toBe(field());
    fireEvent.change(field() as HTMLInputElement, { target: { value: 'changed' } });
    fireEvent.keyDown(field() as HTMLInputElement, { key: 'Escape' });
    expect(field()).toBeNull();
    expect(textOf('B')).toBe('**bold** b');
    expect(document.activeElement).toBe(row('B'));
    expect(state().history.undo).toHaveLength(0);
  });

  it('a blur writes the text, and only when it changed', () => {
    const { row, field } = setup();
    fireEvent.doubleClick(row('A'));
    fireEvent.blur(field() as HTMLInputElement);
    expect(field()).toBeNull();
    expect(state().history.undo).toHaveLength(0);
    fireEvent.doubleClick(row('A'));
    fireEvent.change(field() as HTMLInputElement, { target: { value: 'Alpha' } });
    fireEvent.blur(field() as HTMLInputElement);
    expect(textOf('A')).toBe('Alpha');
    expect(field()).toBeNull();
  });

  it('the rename field follows a rename made elsewhere until something is typed, then keeps what is typed', () => {
    const { row, field } = setup();
    fireEvent.doubleClick(row('A'));
    act(() => state().rename('A', 'from elsewhere'));
    expect(field()?.value).toBe('from elsewhere');
    fireEvent.blur(field() as HTMLInputElement);
    expect(textOf('A')).toBe('from elsewhere');
    expect(state().history.undo).toHaveLength(1);

    fireEvent.doubleClick(row('A'));
    fireEvent.change(field() as HTMLInputElement, { target: { value: 'typed' } });
    act(() => state().rename('A', 'changed again'));
    expect(field()?.value).toBe('typed');
    fireEvent.blur(field() as HTMLInputElement);
    expect(textOf('A')).toBe('typed');
  });

  it('Enter writes, adds a sibling and renames it with an empty field; on the root a floating topic', () => {
    const { row, field, rowIds } = setup();
    fireEvent.doubleClick(row('A1'));
    fireEvent.change(field() as HTMLInputElement, { target: { value: 'first' } });
    fireEvent.keyDown(field() as HTMLInputElement, { key: 'Enter' });
    expect(textOf('A1')).toBe('first');
    const sibling = state().doc.nodes.A.children[1];
    expect(rowIds().indexOf(sibling)).toBe(rowIds().indexOf('A1') + 1);
    expect(field()?.value).toBe('');
    expect(field()?.closest('[data-row-id]')?.getAttribute('data-row-id')).toBe(sibling);
    expect(state().editingId).toBeNull();

    fireEvent.blur(field() as HTMLInputElement);
    fireEvent.doubleClick(row('R'));
    fireEvent.keyDown(field() as HTMLInputElement, { key: 'Enter' });
    const added = rowIds().at(-1) as string;
    expect(state().doc.nodes[added].parentId).toBeNull();
    expect(row(added).className).toContain('is-root');
    expect(field()?.closest('[data-row-id]')?.getAttribute('data-row-id')).toBe(added);
  });

  it('Tab and Shift+Tab write, move the topic and keep renaming it with the focus in the field', () => {
    const { row, field } = setup();
    fireEvent.doubleClick(row('B'));
    fireEvent.change(field() as HTMLInputElement, { target: { value: 'moved' } });
    fireEvent.keyDown(field() as HTMLInputElement, { key: 'Tab' });
    expect(textOf('B')).toBe('moved');
    expect(state().doc.nodes.A.children).toEqual(['A1', 'A2', 'B']);
    expect(field()?.closest('[data-row-id]')?.getAttribute('data-row-id')).toBe('B');
    expect(document.activeElement).toBe(field());
    fireEvent.keyDown(field() as HTMLInputElement, { key: 'Tab', shiftKey: true });
    expect(state().doc.nodes.R.children).toEqual(['A', 'B', 'C']);
    expect(document.activeElement).toBe(field());
    fireEvent.keyDown(field() as HTMLInputElement, { key: 'Tab', shiftKey: true }); // a child of a root stays
    expect(state().doc.nodes.R.children).toEqual(['A', 'B', 'C']);
    expect(field()).not.toBeNull();
  });

  it('keeps every key of the field from the list and the window, and ignores keys of a composition', () => {
    const { row, field } = setup();
    fireEvent.doubleClick(row('A'));
    for (const key of ['z', 'Delete', 'ArrowDown', 'F2'])
      fireEvent.keyDown(field() as HTMLInputElement, { key, ctrlKey: key === 'z' });
    fireEvent.keyDown(field() as HTMLInputElement, { key: 'Enter', keyCode: 229 });
    fireEvent.keyDown(field() as HTMLInputElement, { key: 'Escape', isComposing: true });
    expect(globalKeys).toEqual([]);
    expect(field()).not.toBeNull();
    expect(Object.keys(state().doc.nodes)).toHaveLength(9);
  });
});

describe('keys on the list', () => {
  function focusOn(view: ReturnType<typeof setup>, id: string) {
    fireEvent.click(view.row(id));
    view.row(id).focus();
    centred.length = 0;
  }

  it('Delete removes the selected topic with its subtree and selects the row after it, else before', () => {
    const view = setup();
    focusOn(view, 'A');
    fireEvent.keyDown(view.row('A'), { key: 'Delete' });
    expect(view.rowIds()).toEqual(['R', 'B', 'C', 'F', 'F1']);
    expect(selected()).toEqual(['B']);
    expect(document.activeElement).toBe(view.row('B'));
    focusOn(view, 'F1');
    fireEvent.keyDown(view.row('F1'), { key: 'Backspace' });
    expect(selected()).toEqual(['F']);
    expect(globalKeys).toEqual([]);
  });

  it('Delete on the main root does nothing and is consumed', () => {
    const view = setup();
    focusOn(view, 'R');
    fireEvent.keyDown(view.row('R'), { key: 'Delete' });
    expect(view.rowIds()).toHaveLength(8);
    expect(globalKeys).toEqual([]);
  });

  it('acts on the primary selection whatever row has the focus, and passes other keys on', () => {
    const view = setup();
    focusOn(view, 'A');
    act(() => state().select('A2'));
    fireEvent.keyDown(view.row('A'), { key: 'ArrowDown' });
    expect(selected()).toEqual(['B']);
    expect(document.activeElement).toBe(view.row('B'));
    fireEvent.keyDown(view.row('B'), { key: 'z', ctrlKey: true });
    expect(globalKeys).toEqual(['z']);
  });

  it.each([
    { name: 'down at the end stays', start: 'F1', key: 'ArrowDown', selected: 'F1', rows: 8 },
    { name: 'up', start: 'A1', key: 'ArrowUp', selected: 'A', rows: 8 },
    { name: 'right expands a collapsed topic', start: 'C', key: 'ArrowRight', selected: 'C', rows: 9 },
    {
      name: 'right on an expanded topic goes to its first child',
      start: 'A',
      key: 'ArrowRight',
      selected: 'A1',
      rows: 8,
    },
    { name: 'right on a leaf does nothing', start: 'B', key: 'ArrowRight', selected: 'B', rows: 8 },
    { name: 'left collapses an expanded topic', start: 'A', key: 'ArrowLeft', selected: 'A', rows: 6 },
    { name: 'left on a leaf goes to its parent', start: 'A2', key: 'ArrowLeft', selected: 'A', rows: 8 },
    {
      name: 'left on an expanded floating topic collapses it',
      start: 'F',
      key: 'ArrowLeft',
      selected: 'F',
      rows: 7,
    },
    {
      name: 'left on a collapsed topic goes to its parent',
      start: 'C',
      key: 'ArrowLeft',
      selected: 'R',
      rows: 8,
    },
  ])('$name', ({ start, key, selected: primary, rows }) => {
    const view = setup();
    focusOn(view, start);
    fireEvent.keyDown(view.row(start), { key });
    expect(state().selectedId()).toBe(primary);
    expect(view.rowIds()).toHaveLength(rows);
    expect(globalKeys).toEqual([]);
  });

  it('F2 and Enter open the rename field; Tab indents and the row keeps the focus', () => {
    const view = setup();
    focusOn(view, 'B');
    fireEvent.keyDown(view.row('B'), { key: 'F2' });
    expect(view.field()?.value).toBe('**bold** b');
    fireEvent.keyDown(view.field() as HTMLInputElement, { key: 'Escape' });
    fireEvent.keyDown(view.row('B'), { key: 'Tab' });
    expect(state().doc.nodes.A.children).toEqual(['A1', 'A2', 'B']);
    expect(document.activeElement).toBe(view.row('B'));
    fireEvent.keyDown(view.row('B'), { key: 'Enter' });
    expect(state().doc.nodes.A.children).toHaveLength(4);
    expect(view.field()?.value).toBe('');
    expect(state().editingId).toBeNull();
  });
});

describe('drag and drop', () => {
  function dataTransfer() {
    const data = new Map<string, string>();
    return {
      setData: (type: string, value: string) => void data.set(type, value),
      getData: (type: string) => data.get(type) ?? '',
      effectAllowed: 'all',
      dropEffect: 'none',
    };
  }
  /** A drag-over at a window y; the test DOM's drag events take no coordinates of their own. */
  function dragOverAt(el: HTMLElement, clientY: number, transfer: ReturnType<typeof dataTransfer>): boolean {
    const event = createEvent.dragOver(sized(el), { dataTransfer: transfer });
    Object.defineProperty(event, 'clientY', { value: clientY });
    return fireEvent(el, event);
  }
  function sized(el: HTMLElement) {
    el.getBoundingClientRect = () => ({
      top: 0,
      bottom: 100,
      height: 100,
      left: 0,
      right: 200,
      width: 200,
      x: 0,
      y: 0,
      toJSON: () => ({}),
    });
    return el;
  }

  it('drops the selected topics after a row in row order, shows the zone and cleans up', async () => {
    const view = setup();
    act(() => state().selectMany(['F1', 'A1']));
    const transfer = dataTransfer();
    fireEvent.dragStart(view.row('F1'), { dataTransfer: transfer });
    expect(transfer.getData('text/plain')).toBe('F1');
    await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
    expect(view.container.querySelector('.qv-outline__drop-floating')).not.toBeNull();
    expect(view.row('A1').className).toContain('is-dragging');
    dragOverAt(view.row('B'), 90, transfer);
    expect(view.row('B').className).toContain('dz-after');
    fireEvent.drop(view.row('B'), { dataTransfer: transfer, clientY: 90 });
    expect(state().doc.nodes.R.children).toEqual(['A', 'B', 'A1', 'F1', 'C']);
    expect(view.container.querySelector('.qv-outline__drop-floating')).toBeNull();
    expect(view.container.querySelector('.dz-after')).toBeNull();
  });

  it('refuses a drop on a descendant and never starts on the main root', () => {
    const view = setup();
    const transfer = dataTransfer();
    const rootStart = fireEvent.dragStart(view.row('R'), { dataTransfer: transfer });
    expect(rootStart).toBe(false);
    fireEvent.dragStart(view.row('A'), { dataTransfer: transfer });
    const accepted = dragOverAt(view.row('A2'), 50, transfer);
    expect(accepted).toBe(true); // the default was not prevented
    expect(view.row('A2').className).not.toContain('dz-');
    fireEvent.drop(view.row('A2'), { dataTransfer: transfer });
    expect(state().doc.nodes.A.parentId).toBe('R');
    expect(state().history.undo).toHaveLength(0);
  });

  it('dropping into a collapsed topic expands it: undo collapses, a second undo moves back', () => {
    const view = setup();
    const transfer = dataTransfer();
    fireEvent.click(view.row('B'));
    fireEvent.dragStart(view.row('B'), { dataTransfer: transfer });
    dragOverAt(view.row('C'), 50, transfer);
    fireEvent.drop(view.row('C'), { dataTransfer: transfer });
    expect(state().doc.nodes.C.children).toEqual(['C1', 'B']);
    expect(state().doc.nodes.C.collapsed).toBe(false);
    act(() => state().undo());
    expect(state().doc.nodes.C.collapsed).toBe(true);
    act(() => state().undo());
    expect(state().doc.nodes.R.children).toEqual(['A', 'B', 'C']);
  });

  it('the floating zone and the top quarter of the main root detach; dragend clears everything', async () => {
    const view = setup();
    const transfer = dataTransfer();
    fireEvent.dragStart(view.row('A1'), { dataTransfer: transfer });
    await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
    const zone = view.container.querySelector('.qv-outline__drop-floating') as HTMLElement;
    fireEvent.dragOver(zone, { dataTransfer: transfer });
    expect(zone.className).toContain('is-over');
    fireEvent.drop(zone, { dataTransfer: transfer });
    expect(state().doc.nodes.A1.parentId).toBeNull();

    fireEvent.dragStart(view.row('B'), { dataTransfer: transfer });
    dragOverAt(view.row('R'), 10, transfer);
    expect(view.row('R').className).toContain('dz-before');
    fireEvent.drop(view.row('R'), { dataTransfer: transfer });
    expect(state().doc.nodes.B.parentId).toBeNull();

    fireEvent.dragStart(view.row('A2'), { dataTransfer: transfer });
    dragOverAt(view.row('C'), 50, transfer);
    fireEvent.dragEnd(view.row('A2'), { dataTransfer: transfer });
    expect(view.container.querySelector('.dz-into, .is-dragging, .qv-outline__drop-floating')).toBeNull();
  });
});

describe('a long outline', () => {
  // A root with 799 children: more rows than a screenful, in several blocks.
  const ids = Array.from({ length: 799 }, (_, i) => `n${i}`);
  const longDoc = (): MapDocument => docFrom({ R: ids });
  const ROW = 26;
  /** Rows drawn, and the height of the blocks standing in for the others. */
  const drawn = (view: ReturnType<typeof setup>) => {
    let standIns = 0;
    for (const block of view.container.querySelectorAll<HTMLElement>('.qv-outline__block'))
      if (!block.querySelector('.qv-outline__row')) standIns += Number.parseFloat(block.style.height);
    return { rows: view.rowIds(), standIns };
  };

  it('draws the rows near the view; the others stand in at their height until a scroll nears them', () => {
    const view = setup(longDoc());
    // The test window is 768 px tall: its rows and as many again, in whole blocks.
    const first = drawn(view);
    expect(first.rows.length).toBeGreaterThanOrEqual(Math.ceil((2 * 768) / ROW));
    expect(first.rows.length).toBeLessThan(400);
    expect(first.rows).toEqual(['R', ...ids].slice(0, first.rows.length));
    expect(first.standIns).toBe((800 - first.rows.length) * ROW);

    view.list().scrollTop = 700 * ROW;
    fireEvent.scroll(view.list());
    const scrolled = drawn(view);
    expect(scrolled.rows).toContain('n699');
    expect(scrolled.rows).toEqual(expect.arrayContaining(first.rows));
    expect(scrolled.standIns).toBe((800 - scrolled.rows.length) * ROW);
  });

  type Setup = ReturnType<typeof setup>;
  it.each<[string, (view: Setup) => string, (view: Setup, far: string) => void]>([
    ['selected elsewhere', () => 'n700', (_view, far) => act(() => state().select(far))],
    [
      'reached by the arrow keys',
      // The row after the last one drawn.
      (view) => ids[ids.indexOf(view.rowIds().at(-1) as string) + 1],
      (view, far) => {
        const before = ids[ids.indexOf(far) - 1];
        act(() => state().select(before));
        fireEvent.keyDown(view.row(before), { key: 'ArrowDown' });
        expect(document.activeElement).toBe(view.row(far));
      },
    ],
  ])('draws a far row at once when it is %s', (_how, farRow, ask) => {
    const view = setup(longDoc());
    const far = farRow(view);
    expect(view.row(far)).toBeNull();
    ask(view, far);
    expect(view.row(far)?.className).toContain('is-active');
  });

  it('an arrow key on the last rows selects the next one and gives it the focus', () => {
    const view = setup(longDoc());
    act(() => state().select('n797'));
    fireEvent.keyDown(view.row('n797'), { key: 'ArrowDown' });
    expect(selected()).toEqual(['n798']);
    expect(document.activeElement).toBe(view.row('n798'));
  });

  it('a renamed row moved far keeps its field, the focus, the typed text and the caret', () => {
    const children = Array.from({ length: 300 }, (_, i) => `a${i}`);
    const view = setup(docFrom({ R: ['A', 'B'], A: children }));
    // The first row of the run of rows the field is drawn in.
    const runOf = (el: Element | null) =>
      el?.closest('.qv-outline__block')?.querySelector('[data-row-id]')?.getAttribute('data-row-id');
    fireEvent.doubleClick(view.row('a10'));
    const field = view.field() as HTMLInputElement;
    fireEvent.change(field, { target: { value: 'moved out' } });
    field.setSelectionRange(3, 3);
    const before = runOf(field);
    fireEvent.keyDown(field, { key: 'Tab', shiftKey: true });
    expect(state().doc.nodes.R.children).toEqual(['A', 'a10', 'B']);
    expect(textOf('a10')).toBe('moved out');
    const moved = view.field() as HTMLInputElement;
    expect(runOf(moved)).not.toBe(before);
    expect(document.activeElement).toBe(moved);
    expect(moved.value).toBe('moved out');
    expect([moved.selectionStart, moved.selectionEnd]).toEqual([3, 3]);
  });
});

// @vitest-environment happy-dom
import { act, cleanup, fireEvent, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useStore } from 'zustand';
import { setLocale } from '../../i18n';
import { createDocStore, type DocStore } from '../../model';
import { PNG, docFrom } from '../../model/testing/fixtures';
import type { NodeImage } from '../../model/types';
import { imageWidthFromInput } from './inspectorFields';
import { NodeInspector } from './NodeInspector';

let store: DocStore;
let now = 1_000;

function Harness({ onPickImage }: { onPickImage: () => Promise<NodeImage | null | undefined> }) {
  const doc = useStore(store, (s) => s.doc);
  const nodeId = useStore(store, (s) => [...s.selectedIds].at(-1) ?? null);
  return (
    <NodeInspector
      doc={doc}
      nodeId={nodeId}
      actions={store.getState()}
      onPickImage={onPickImage}
      onClose={vi.fn()}
    />
  );
}

function setup(onPickImage: () => Promise<NodeImage | null | undefined> = () => Promise.resolve(null)) {
  const view = render(<Harness onPickImage={onPickImage} />);
  const q = <T extends HTMLElement = HTMLElement>(selector: string) =>
    view.container.querySelector<T>(selector);
  const all = (selector: string) => [...view.container.querySelectorAll<HTMLElement>(selector)];
  const [textArea, noteArea] = [0, 1].map(
    (i) => () => all('.qv-inspector__textarea')[i] as HTMLTextAreaElement,
  );
  return { ...view, q, all, textArea, noteArea };
}

const state = () => store.getState();
const node = (id: string) => state().doc.nodes[id];
const select = (id: string | null) => act(() => state().select(id));
const type = (el: HTMLElement, value: string, at?: number) => {
  if (at !== undefined) now = at;
  fireEvent.change(el, { target: { value } });
};

beforeEach(() => {
  setLocale('en');
  localStorage.clear();
  now = 1_000;
  vi.spyOn(Date, 'now').mockImplementation(() => now);
  store = createDocStore(
    docFrom(
      { R: ['A', 'B', 'C'] },
      {
        A: { text: 'alpha', note: 'first', icon: '⭐' },
        B: {
          style: { fill: '#123456' },
          image: { ...PNG, displayWidth: 120 },
          manualPosition: { x: 10.4, y: -3.6 },
        },
        C: { task: { done: false, priority: 2 }, style: { paletteIndex: 3 } },
      },
    ),
  );
  select('A');
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

describe('node inspector', () => {
  it('draws nothing without a topic or for an id that names none', () => {
    select(null);
    expect(setup().container.innerHTML).toBe('');
    cleanup();
    act(() => state().selectMany(['ghost']));
    expect(setup().container.innerHTML).toBe('');
  });

  it('shows its sections in order, position only for a hand-placed topic', () => {
    const { all } = setup();
    expect(all('.qv-section__title').map((el) => el.textContent)).toEqual([
      'Text',
      'Icon',
      'Image',
      'Color Scheme',
      'Node Color',
      'Task',
      'Notes',
    ]);
    select('B');
    expect(all('.qv-section__title').map((el) => el.textContent)).toContain('Position');
    expect(all('.qv-section__hint').map((el) => el.textContent)).toContain('Manually positioned (10, -4)');
  });

  it('writes the text on every change with line breaks kept; quick typing is one undo step', () => {
    const { textArea } = setup();
    type(textArea(), 'alpha\nb', 1_000);
    type(textArea(), 'alpha\nbe', 1_300);
    type(textArea(), 'alpha\nbet', 1_600);
    expect(node('A').text).toBe('alpha\nbet');
    expect(state().history.undo).toHaveLength(1);
    type(textArea(), 'alpha\nbeta', 2_500);
    expect(state().history.undo).toHaveLength(2);
  });

  it('a field being typed in keeps its text through an undo and writes it whole again; selecting another topic shows that topic', () => {
    const { textArea, noteArea } = setup();
    act(() => noteArea().focus());
    type(noteArea(), 'first note', 1_000);
    act(() => textArea().focus());
    type(textArea(), 'alpha!', 5_000);
    act(() => state().undo());
    act(() => state().undo());
    expect(node('A').text).toBe('alpha');
    expect(textArea().value).toBe('alpha!');
    expect(noteArea().value).toBe('first');
    type(textArea(), 'alpha!?', 9_000);
    expect(node('A').text).toBe('alpha!?');
    select('B');
    expect(textArea().value).toBe('B');
    expect(noteArea().value).toBe('');
  });

  it('writes the note on every change as its own step, spaces kept, and removes it when emptied', () => {
    const { noteArea } = setup();
    type(noteArea(), ' first ', 1_000);
    type(noteArea(), ' first x', 1_100);
    expect(node('A').note).toBe(' first x');
    expect(state().history.undo).toHaveLength(2);
    type(noteArea(), '', 1_200);
    expect(node('A').note).toBeUndefined();
    expect(noteArea().placeholder).toBe('Add notes for this node…');
  });
});

describe.each([
  {
    field: 'text field',
    area: 1,
    elsewhere: (value: string) => state().rename('A', value),
    stored: () => node('A').text,
  },
  {
    field: 'note field',
    area: 2,
    elsewhere: (value: string) => state().setNote('A', value),
    stored: () => node('A').note,
  },
])('the inspector: $field beside a change made elsewhere', ({ area, elsewhere, stored }) => {
  const fieldOf = (view: ReturnType<typeof setup>) => (area === 1 ? view.textArea() : view.noteArea());
  // One keystroke at the end of what the field shows, as a user types it.
  const typeOne = (el: HTMLTextAreaElement, char: string, at: number) => type(el, el.value + char, at);

  it('shows the stored value while it has no focus, also after it was typed in', () => {
    const view = setup();
    act(() => elsewhere('from elsewhere'));
    expect(fieldOf(view).value).toBe('from elsewhere');
    act(() => fieldOf(view).focus());
    typeOne(fieldOf(view), '!', 5_000);
    act(() => fieldOf(view).blur());
    act(() => state().undo());
    expect(fieldOf(view).value).toBe('from elsewhere');
  });

  it('keeps what is being typed while it has the focus', () => {
    const view = setup();
    act(() => fieldOf(view).focus());
    type(fieldOf(view), 'typing', 1_000);
    act(() => elsewhere('from elsewhere'));
    expect(fieldOf(view).value).toBe('typing');
  });

  it('typing after a change made elsewhere builds on that change', () => {
    const view = setup();
    act(() => elsewhere('from elsewhere'));
    act(() => fieldOf(view).focus());
    typeOne(fieldOf(view), 'x', 5_000);
    expect(stored()).toBe('from elsewherex');
  });
});

describe('icon control', () => {
  it('the button toggles the picker; a pick sets the icon and closes it', () => {
    const { q } = setup();
    const trigger = q('.qv-icon-trigger') as HTMLElement;
    expect(q('.qv-icon-trigger__preview')?.textContent).toBe('⭐');
    expect(q('.qv-icon-trigger__label')?.textContent).toBe('Change Icon…');
    fireEvent.click(trigger);
    expect(trigger.getAttribute('aria-expanded')).toBe('true');
    fireEvent.click(trigger);
    expect(q('.qv-icon-picker')).toBeNull();
    fireEvent.click(trigger);
    fireEvent.click(q('.qv-icon-picker__cell[title="🚀"]') as HTMLElement);
    expect(node('A').icon).toBe('🚀');
    expect(q('.qv-icon-picker')).toBeNull();
  });

  it('the clear control clears by click or key without opening the picker', () => {
    const { q } = setup();
    fireEvent.keyDown(q('.qv-icon-trigger__clear') as HTMLElement, { key: 'Enter' });
    expect(node('A').icon).toBeUndefined();
    expect(q('.qv-icon-trigger__clear')).toBeNull();
    expect(q('.qv-icon-trigger__empty')?.textContent).toBe('None');
    expect(q('.qv-icon-trigger__label')?.textContent).toBe('Select Icon…');
    act(() => state().setIcon('A', '🔥'));
    fireEvent.click(q('.qv-icon-trigger__clear') as HTMLElement);
    expect(node('A').icon).toBeUndefined();
    expect(q('.qv-icon-picker')).toBeNull();
  });

  it('Escape closes only the picker: the selection stays', () => {
    const canvasEscape = vi.fn(() => state().select(null));
    window.addEventListener('keydown', canvasEscape);
    const { q } = setup();
    fireEvent.click(q('.qv-icon-trigger') as HTMLElement);
    fireEvent.keyDown(document.body, { key: 'Escape' });
    window.removeEventListener('keydown', canvasEscape);
    expect(q('.qv-icon-picker')).toBeNull();
    expect(canvasEscape).not.toHaveBeenCalled();
    expect([...state().selectedIds]).toEqual(['A']);
  });
});

describe('image controls', () => {
  it.each([
    ['', 200],
    ['0', 200],
    ['3', 80],
    ['30', 80],
    ['150', 150],
    ['800', 500],
    ['abc', 200],
  ])('the width field stores %j as %s', (raw, width) => {
    expect(imageWidthFromInput(raw)).toBe(width);
  });

  it('keeps what is typed while focused and stores the held width on blur or Enter', () => {
    select('B');
    const { q } = setup();
    const field = q<HTMLInputElement>('.qv-image-section__width input') as HTMLInputElement;
    expect(field.value).toBe('120');
    fireEvent.focus(field);
    type(field, '3');
    expect(node('B').image?.displayWidth).toBe(120);
    type(field, '30');
    fireEvent.blur(field);
    expect(node('B').image?.displayWidth).toBe(80);
    expect(field.value).toBe('80');
    fireEvent.focus(field);
    type(field, '1500');
    fireEvent.keyDown(field, { key: 'Enter' });
    expect(node('B').image?.displayWidth).toBe(500);
    expect(field.value).toBe('500');
    type(field, '');
    fireEvent.blur(field);
    expect(node('B').image?.displayWidth).toBe(200);
  });

  it('shows a width set elsewhere while nothing is typed in it, and does not write the old one back', () => {
    select('B');
    const { q } = setup();
    const field = q<HTMLInputElement>('.qv-image-section__width input') as HTMLInputElement;
    fireEvent.focus(field);
    act(() => state().setImageDisplayWidth('B', 300));
    expect(field.value).toBe('300');
    fireEvent.blur(field);
    expect(node('B').image?.displayWidth).toBe(300);
    act(() => state().setImageDisplayWidth('B', 250));
    expect(field.value).toBe('250');
  });

  it('removes the image; adding one goes to the topic inspected when the button was pressed', async () => {
    select('B');
    let resolve: (image: NodeImage | null) => void = () => {};
    const pick = vi.fn(() => new Promise<NodeImage | null>((r) => (resolve = r)));
    const { q, getByText } = setup(pick);
    fireEvent.click(q('.qv-btn-danger') as HTMLElement);
    expect(node('B').image).toBeUndefined();
    expect(q('.qv-section__hint')?.textContent).toBe('or Ctrl+V to paste');
    fireEvent.click(getByText('Add Image…'));
    select('A');
    await act(async () => resolve({ ...PNG, naturalWidth: 33 }));
    expect(node('B').image?.naturalWidth).toBe(33);
    expect(node('A').image).toBeUndefined();
  });

  it('a cancelled or failed pick changes nothing', async () => {
    const cancelled = setup(() => Promise.resolve(null));
    fireEvent.click(cancelled.getByText('Add Image…'));
    await act(async () => {});
    cancelled.unmount();
    const failed = setup(() => Promise.reject(new Error('decode failed')));
    fireEvent.click(failed.getByText('Add Image…'));
    await act(async () => {});
    expect(node('A').image).toBeUndefined();
    expect(state().history.undo).toHaveLength(0);
  });
});

describe('colours, task and position', () => {
  it('scheme chips follow the document, an unknown scheme shows daylight, a chip sets the whole document', () => {
    const { all } = setup();
    const active = () => all('.qv-palette-chip.is-active').map((el) => el.title);
    expect(all('.qv-palette-chip').map((el) => el.title)).toEqual([
      'Daylight',
      'Forest',
      'Ocean',
      'Sunset',
      'Mono',
    ]);
    expect(all('.qv-palette-chip')[0].querySelectorAll('.qv-palette-chip__dot')).toHaveLength(5);
    expect(active()).toEqual(['Daylight']);
    fireEvent.click(all('.qv-palette-chip')[2]);
    expect(state().doc.theme.palette).toBe('ocean');
    expect(active()).toEqual(['Ocean']);
    act(() => state().setPalette('no-such'));
    expect(active()).toEqual(['Daylight']);
  });

  it('the default swatch is not active with an explicit fill and keeps it; a branch colour drops it', () => {
    select('B');
    const { all } = setup();
    const swatches = () => all('.qv-color-swatch');
    expect(swatches().map((el) => el.title)).toEqual([
      'Default (follow theme)',
      'Branch 1',
      'Branch 2',
      'Branch 3',
      'Branch 4',
      'Branch 5',
    ]);
    expect(swatches()[0].className).not.toContain('is-active');
    fireEvent.click(swatches()[0]);
    expect(node('B').style).toEqual({ fill: '#123456' });
    fireEvent.click(swatches()[2]);
    expect(node('B').style).toEqual({ paletteIndex: 1 });
    expect(swatches()[2].className).toContain('is-active');
    fireEvent.click(swatches()[0]);
    expect(swatches()[0].className).toContain('is-active');
  });

  it('the task box cycles Mark as Task, Done, To-do, and the priority chips set and clear', () => {
    const { q, all } = setup();
    const box = () => q<HTMLInputElement>('.qv-checkbox input') as HTMLInputElement;
    const label = () => q('.qv-checkbox span')?.textContent;
    expect([box().checked, label(), q('.qv-priority-row')]).toEqual([false, 'Mark as Task', null]);
    fireEvent.click(box());
    expect([box().checked, label()]).toEqual([true, 'Done']);
    expect(all('.qv-prio-chip').map((el) => el.textContent)).toEqual(['None', 'P1', 'P2', 'P3']);
    expect(all('.qv-prio-chip.is-active').map((el) => el.textContent)).toEqual(['None']);
    fireEvent.click(box());
    expect([box().checked, label()]).toEqual([false, 'To-do']);
    fireEvent.click(all('.qv-prio-chip')[1]);
    expect(node('A').task).toEqual({ done: false, priority: 1 });
    expect(all('.qv-prio-chip.is-active').map((el) => el.title)).toEqual(['High (Urgent)']);
    fireEvent.click(all('.qv-prio-chip')[0]);
    expect(node('A').task).toEqual({ done: false });
  });

  it('resets a hand-placed position', () => {
    select('B');
    const { getByText, all } = setup();
    fireEvent.click(getByText('Reset to Auto Layout'));
    expect(node('B').manualPosition).toBeUndefined();
    expect(all('.qv-section__title').map((el) => el.textContent)).not.toContain('Position');
  });
});

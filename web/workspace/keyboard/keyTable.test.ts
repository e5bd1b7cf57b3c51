import { describe, expect, it } from 'vitest';
import type { KeyPress } from '../../canvas/editor/command';
import type { Editor } from '../../canvas/editor/editor';
import type { KeyTargetKind } from '../../canvas/editor/keyTarget';
import type { UiPanel } from '../../canvas/editor/uiStore';
import { testEditor, viewportOfSize } from '../../canvas/editor/testing/testEditor';
import { zoomAt } from '../../canvas/viewport/viewport';
import type { LayoutResult } from '../../layout';
import { buildMap } from '../../layout/testing/buildMap';
import { createDocStore } from '../../model';
import { COMMANDS } from '../commands/registry';
import { resolveKey } from './keyTable';

/**
 * "Ctrl+Shift+Z" style chord; "Meta" stands for Cmd, "Held" for a repeat of a key held down. The last
 * part is the key value as the browser gives it.
 */
function chord(spec: string, target: KeyTargetKind = 'other'): KeyPress {
  const parts =
    spec === '+' ? ['+'] : spec.endsWith('++') ? [...spec.slice(0, -2).split('+'), '+'] : spec.split('+');
  const key = parts[parts.length - 1] === 'Space' ? ' ' : parts[parts.length - 1];
  const mods = new Set(parts.slice(0, -1));
  return {
    key,
    ctrlKey: mods.has('Ctrl'),
    metaKey: mods.has('Meta'),
    shiftKey: mods.has('Shift'),
    altKey: mods.has('Alt'),
    repeat: mods.has('Held'),
    target,
  };
}

const box = (x: number, y: number) => ({ x, y });
const corners = { root: box(0, 0), a: box(200, 0), b: box(200, 100), c: box(-200, 0) };
const layout = {
  positions: new Map(Object.entries(corners)),
  measurements: new Map(Object.keys(corners).map((id) => [id, { width: 100, height: 40 }])),
  bbox: { minX: -200, minY: 0, maxX: 300, maxY: 140 },
} as LayoutResult;

/** root{a, b, c} with `a` selected, drawn in a 1040 x 700 viewport at the fixed corners above. */
function editorWith(shown: readonly string[] = ['root', 'a', 'b', 'c']): Editor {
  const store = createDocStore(
    buildMap(['root', 'a', 'b', 'c'].map((id) => ({ id, parent: id === 'root' ? null : 'root' }))),
  );
  store.getState().select('a');
  const editor = testEditor({ store, commands: COMMANDS, canvas: { viewportEl: viewportOfSize(1040, 700) } });
  return { ...editor, view: { ...editor.view, layout: () => layout, shownIds: () => shown } };
}

/** Which command the table picks (or "-" for none) and "!" when the key's default is cancelled. */
function outcome(spec: string, target: KeyTargetKind, editor = editorWith()): string {
  const command = resolveKey(COMMANDS, chord(spec, target), editor);
  return `${command ? command.id : '-'}${command && command.preventDefault !== false ? '!' : ''}`;
}

/** Presses the chord outside any field and runs what the table picks. */
function press(editor: Editor, spec: string): void {
  const keyPress = chord(spec);
  resolveKey(COMMANDS, keyPress, editor)?.run(editor, { via: 'key', shiftKey: keyPress.shiftKey });
}

const selected = (editor: Editor) => [...editor.store.getState().selectedIds];

describe('key table by target kind', () => {
  // Columns: outside any field (body or a focused button), INPUT/TEXTAREA, content-editable text.
  const rows: Array<[string, string, string, string]> = [
    ['Ctrl+k', 'command-palette!', 'command-palette!', '-'],
    ['Meta+K', 'command-palette!', 'command-palette!', '-'],
    ['Ctrl+f', 'search!', 'search!', 'search!'],
    ['?', 'shortcuts!', '-', '-'],
    ['Shift+?', 'shortcuts!', '-', '-'],
    ['Shift+/', 'shortcuts!', '-', '-'],
    ['/', '-', '-', '-'],
    ['Ctrl+Shift+H', 'history!', 'history!', 'history!'],
    ['Ctrl+h', '-', '-', '-'],
    ['Ctrl+Shift+I', 'ai-settings!', 'ai-settings!', 'ai-settings!'],
    ['Ctrl+j', 'ai-assist!', 'ai-assist!', 'ai-assist!'],
    ['Ctrl+Shift+J', '-', '-', '-'],
    ['Ctrl+Alt+j', '-', '-', '-'],
    ['Ctrl+Alt+t', 'new-tab!', 'new-tab!', 'new-tab!'],
    ['Ctrl+Alt+w', 'close-tab!', 'close-tab!', 'close-tab!'],
    // A held key repeats its row, but one press closes one tab and removes the selection once.
    ['Held+Ctrl+Alt+t', 'new-tab!', 'new-tab!', 'new-tab!'],
    ['Held+Ctrl+Alt+w', '-', '-', '-'],
    ['Held+Delete', '-', '-', '-'],
    ['Held+Backspace', '-', '-', '-'],
    ['Held+ArrowLeft', 'nav-left!', '-', '-'],
    ['Ctrl+a', 'select-all!', '-', '-'],
    ['Ctrl+z', 'undo!', '-', '-'],
    ['Ctrl+Alt+z', 'undo!', '-', '-'],
    ['Ctrl+Shift+Z', 'redo!', '-', '-'],
    ['Ctrl+y', 'redo!', '-', '-'],
    ['Ctrl+s', 'save!', '-', '-'],
    ['Ctrl+o', 'open!', '-', '-'],
    ['Ctrl+n', 'new!', '-', '-'],
    ['Ctrl+0', 'fit!', '-', '-'],
    ['Ctrl+=', 'zoom-in!', '-', '-'],
    ['Ctrl++', 'zoom-in!', '-', '-'],
    ['Ctrl+-', 'zoom-out!', '-', '-'],
    ['Escape', 'escape', '-', '-'],
    ['Tab', 'add-child!', '-', '-'],
    ['Shift+Tab', 'add-parent!', '-', '-'],
    ['Enter', 'add-sibling!', '-', '-'],
    ['Shift+Enter', 'add-sibling!', '-', '-'],
    ['Ctrl+Enter', 'add-sibling!', '-', '-'],
    ['F2', 'edit-text!', '-', '-'],
    ['Space', 'edit-text!', '-', '-'],
    ['Delete', 'delete!', '-', '-'],
    ['Backspace', 'delete!', '-', '-'],
    ['Ctrl+.', 'toggle-collapse!', '-', '-'],
    ['Ctrl+Shift+M', 'open-note!', '-', '-'],
    ['Ctrl+m', '-', '-', '-'],
    ['Ctrl+e', 'center!', '-', '-'],
    ['ArrowLeft', 'nav-left!', '-', '-'],
    ['ArrowRight', 'nav-right!', '-', '-'],
    ['x', '-', '-', '-'],
    ['Ctrl+b', '-', '-', '-'],
    ['Ctrl+i', '-', '-', '-'],
    ['F5', '-', '-', '-'],
  ];

  it.each(rows)('%s', (spec, other, input, editable) => {
    expect([outcome(spec, 'other'), outcome(spec, 'input'), outcome(spec, 'editable')]).toEqual([
      other,
      input,
      editable,
    ]);
  });

  it('lists the commands by the scope of their keys, so each gate ends the search where it stands', () => {
    const rank = { anywhere: 0, outsideDialogs: 1, map: 2, primaryTopic: 3 };
    const scopes = COMMANDS.filter((c) => c.keys).map((c) => rank[c.scope ?? 'anywhere']);
    expect(scopes).toEqual([...scopes].sort((a, b) => a - b));
    expect(new Set(COMMANDS.map((c) => c.id)).size).toBe(COMMANDS.length);
  });
});

describe('key table behind an open dialog', () => {
  // Over a dialog only the rows that toggle panels and dialogs act, and Escape, which a dialog may share
  // with the page. No key changes the tab the dialog shows, from its fields neither.
  const acting: Array<[string, string]> = [
    ['Ctrl+k', 'command-palette!'],
    ['Ctrl+f', 'search!'],
    ['?', 'shortcuts!'],
    ['Ctrl+Shift+H', 'history!'],
    ['Ctrl+Shift+I', 'ai-settings!'],
    ['Ctrl+j', 'ai-assist!'],
    ['Escape', 'escape'],
  ];
  const tabKeys = ['Ctrl+Alt+t', 'Ctrl+Alt+w', 'Meta+Alt+T'];
  const onMap = [
    'Space',
    'x',
    'F2',
    'Delete',
    'Backspace',
    'Tab',
    'Shift+Tab',
    'Enter',
    'Ctrl+z',
    'Ctrl+y',
  ].concat([
    'Ctrl+a',
    'Ctrl+s',
    'Ctrl+o',
    'Ctrl+n',
    'Ctrl+0',
    'Ctrl+=',
    'Ctrl+.',
    'Ctrl+Shift+M',
    'ArrowRight',
  ]);

  it.each<UiPanel>(['settings', 'shortcuts', 'history', 'aiSettings', 'aiPopover'])('%s', (dialog) => {
    const editor = editorWith();
    editor.ui.getState().open(dialog);
    const outcomes = (specs: readonly string[]) =>
      specs.map((spec) => [spec, outcome(spec, 'other', editor)]);
    expect(outcomes(acting.map(([spec]) => spec))).toEqual(acting);
    expect(outcomes(onMap)).toEqual(onMap.map((spec) => [spec, '-']));
    for (const target of ['other', 'input', 'editable'] as const) {
      expect(tabKeys.map((spec) => [spec, outcome(spec, target, editor)])).toEqual(
        tabKeys.map((spec) => [spec, '-']),
      );
    }
  });

  it.each<UiPanel>(['commandPalette', 'search', 'outline', 'inspector'])(
    '%s leaves the map its keys',
    (panel) => {
      const editor = editorWith();
      editor.ui.getState().open(panel);
      expect(['Space', 'Tab', 'Ctrl+z'].map((spec) => outcome(spec, 'other', editor))).toEqual([
        'edit-text!',
        'add-child!',
        'undo!',
      ]);
    },
  );
});

describe('key table rows that read the state', () => {
  it('Caps Lock does not change a letter', () => {
    expect(outcome('Ctrl+S', 'other')).toBe('save!');
    expect(outcome('Ctrl+Z', 'other')).toBe('undo!');
  });

  it('Ctrl+J opens the assistant only for exactly one selected topic, yet always cancels the key', () => {
    for (const ids of [['a', 'b'], []]) {
      const editor = editorWith();
      editor.store.getState().selectMany(ids);
      expect(outcome('Ctrl+j', 'other', editor)).toBe('ai-assist!');
      press(editor, 'Ctrl+j');
      expect(editor.ui.getState().aiPopoverOpen).toBe(false);
    }
    const one = editorWith();
    press(one, 'Ctrl+j');
    expect(one.ui.getState().aiPopoverOpen).toBe(true);
  });

  it('Escape closes an open palette before it empties the selection', () => {
    const editor = editorWith();
    editor.ui.getState().open('commandPalette');
    press(editor, 'Escape');
    expect(editor.ui.getState().commandPaletteOpen).toBe(false);
    expect(selected(editor)).toEqual(['a']);
    press(editor, 'Escape');
    expect(selected(editor)).toEqual([]);
  });

  it('rows below the second gate need a primary topic that is still in the document', () => {
    for (const ids of [[], ['a', 'ghost']]) {
      const editor = editorWith();
      editor.store.getState().selectMany(ids);
      for (const spec of ['Tab', 'Enter', 'F2', 'Space', 'Delete', 'Ctrl+.', 'Ctrl+e', 'ArrowRight']) {
        expect(outcome(spec, 'other', editor)).toBe('-');
      }
      expect(outcome('Ctrl+z', 'other', editor)).toBe('undo!');
    }
  });

  it('Shift+Tab on the main root adds nothing but still cancels the key', () => {
    const editor = editorWith();
    editor.store.getState().select('root');
    const before = editor.store.getState().doc;
    expect(outcome('Shift+Tab', 'other', editor)).toBe('add-parent!');
    press(editor, 'Shift+Tab');
    expect(editor.store.getState().doc).toBe(before);

    const other = editorWith();
    press(other, 'Shift+Tab');
    const parent = other.store.getState().doc.nodes.a.parentId!;
    expect(other.store.getState().doc.nodes[parent].parentId).toBe('root');
    expect(other.store.getState().editingId).toBe(parent);
  });

  it('the keyboard zoom works at the viewport centre by 1.15 either way', () => {
    const start = { tx: 0, ty: 0, scale: 1 };
    for (const [spec, factor] of [
      ['Ctrl+=', 1.15],
      ['Ctrl+-', 1 / 1.15],
    ] as const) {
      const editor = editorWith();
      press(editor, spec);
      expect(editor.view.viewport()).toEqual(zoomAt(start, 520, 350, factor));
    }
  });

  it('arrows select spatially among the shown topics, additively with Shift', () => {
    const editor = editorWith();
    editor.store.getState().select('root');
    press(editor, 'ArrowRight');
    expect(selected(editor)).toEqual(['a']);
    editor.store.getState().select('root');
    press(editor, 'ArrowLeft');
    expect(selected(editor)).toEqual(['c']);
    editor.store.getState().select('root');
    press(editor, 'Shift+ArrowRight');
    expect(selected(editor)).toEqual(['root', 'a']);
    // Nothing to the right of a: the selection stays.
    press(editor, 'ArrowRight');
    expect(selected(editor)).toEqual(['root', 'a']);
    // A topic that is not shown is never reached.
    const hidden = editorWith(['root', 'a']);
    hidden.store.getState().select('root');
    press(hidden, 'ArrowLeft');
    expect(selected(hidden)).toEqual(['root']);
  });

  it('edit rows act on the primary topic', () => {
    const editor = editorWith();
    const b = () => editor.store.getState().doc.nodes.b;
    editor.store.getState().select('b');
    press(editor, 'Tab');
    expect(b().children).toHaveLength(1);
    editor.store.getState().select('b');
    press(editor, 'Enter');
    expect(editor.store.getState().doc.nodes.root.children).toHaveLength(4);
    editor.store.getState().select('b');
    press(editor, 'F2');
    expect(editor.store.getState().editingId).toBe('b');
    // b has a child by now: it collapses at once.
    press(editor, 'Ctrl+.');
    expect(b().collapsed).toBe(true);
    press(editor, 'Ctrl+Shift+M');
    expect(editor.ui.getState().noteNodeId).toBe('b');
    editor.store.getState().selectMany(['a', 'b']);
    press(editor, 'Ctrl+e');
    expect(selected(editor)).toEqual(['b']);
  });

  it('keys that add topics bring each new one into view, and undo and redo take them back one by one', () => {
    const store = createDocStore(buildMap([{ id: 'root', parent: null }]));
    const editor = testEditor({
      store,
      commands: COMMANDS,
      canvas: { viewportEl: viewportOfSize(1040, 700) },
    });
    for (const spec of ['Tab', 'Enter', 'Shift+Tab']) {
      editor.view.panBy(-5000, -5000);
      const away = editor.view.viewport();
      press(editor, spec);
      const added = store.getState().editingId!;
      expect(added).not.toBe('root');
      const revealed = editor.view.viewport();
      expect(revealed).not.toEqual(away);
      // Already 40 px inside: nothing more to shift.
      editor.view.ensureNodeVisible(added);
      expect(editor.view.viewport()).toBe(revealed);
    }
    press(editor, 'Ctrl+z');
    press(editor, 'Ctrl+y');
    expect(store.getState().history.undo.map((e) => e.kind)).toEqual(['add', 'add', 'add-parent']);
  });
});

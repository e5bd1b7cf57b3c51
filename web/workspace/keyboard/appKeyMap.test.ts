import { describe, expect, it } from 'vitest';
import { resolveAppKey, type AppKeyEvent, type AppKeyState } from './appKeyMap';
import type { KeyTargetKind } from './keyTarget';
import type { LayoutGeometry } from '../navigation/findNodeInDirection';

/** "Ctrl+Shift+Z" style chord; "Meta" stands for Cmd. The last part is the key value as the browser gives it. */
function chord(spec: string, target: KeyTargetKind = 'other'): AppKeyEvent {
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
    target,
  };
}

const box = (x: number, y: number) => ({ x, y });
const corners = { root: box(0, 0), a: box(200, 0), b: box(200, 100), c: box(-200, 0) };
const layout: LayoutGeometry = {
  positions: new Map(Object.entries(corners)),
  measurements: new Map(Object.keys(corners).map((id) => [id, { width: 100, height: 40 }])),
};

function stateWith(overrides: Partial<AppKeyState> = {}): AppKeyState {
  return {
    rootId: 'root',
    primaryId: 'a',
    primaryExists: true,
    selectedCount: 1,
    commandPaletteOpen: false,
    viewportWidth: 1040,
    viewportHeight: 700,
    layout,
    visibleNodeIds: ['root', 'a', 'b', 'c'],
    ...overrides,
  };
}

/** What the table does: the action type (or "-" for none) and "!" when the default is cancelled. */
function outcome(spec: string, target: KeyTargetKind, state = stateWith()): string {
  const { action, preventDefault } = resolveAppKey(chord(spec, target), state);
  return `${action ? action.type : '-'}${preventDefault ? '!' : ''}`;
}

describe('key table by target kind', () => {
  // Columns: outside any field (body or a focused button), INPUT/TEXTAREA, content-editable text.
  const rows: Array<[string, string, string, string]> = [
    ['Ctrl+k', 'toggleCommandPalette!', 'toggleCommandPalette!', '-'],
    ['Meta+K', 'toggleCommandPalette!', 'toggleCommandPalette!', '-'],
    ['Ctrl+f', 'toggleSearch!', 'toggleSearch!', 'toggleSearch!'],
    ['?', 'toggleShortcuts!', '-', '-'],
    ['Shift+?', 'toggleShortcuts!', '-', '-'],
    ['Shift+/', 'toggleShortcuts!', '-', '-'],
    ['/', '-', '-', '-'],
    ['Ctrl+Shift+H', 'toggleHistory!', 'toggleHistory!', 'toggleHistory!'],
    ['Ctrl+h', '-', '-', '-'],
    ['Ctrl+Shift+I', 'toggleAiSettings!', 'toggleAiSettings!', 'toggleAiSettings!'],
    ['Ctrl+j', 'openAiPopover!', 'openAiPopover!', 'openAiPopover!'],
    ['Ctrl+Shift+J', '-', '-', '-'],
    ['Ctrl+Alt+j', '-', '-', '-'],
    ['Ctrl+Alt+t', 'newDocumentTab!', 'newDocumentTab!', 'newDocumentTab!'],
    ['Ctrl+Alt+w', 'closeActiveTab!', 'closeActiveTab!', 'closeActiveTab!'],
    ['Ctrl+a', 'selectAll!', '-', '-'],
    ['Ctrl+z', 'undo!', '-', '-'],
    ['Ctrl+Alt+z', 'undo!', '-', '-'],
    ['Ctrl+Shift+Z', 'redo!', '-', '-'],
    ['Ctrl+y', 'redo!', '-', '-'],
    ['Ctrl+s', 'saveDocument!', '-', '-'],
    ['Ctrl+o', 'openDocumentFromDisk!', '-', '-'],
    ['Ctrl+n', 'newDocumentTab!', '-', '-'],
    ['Ctrl+0', 'fitAll!', '-', '-'],
    ['Ctrl+=', 'zoomAt!', '-', '-'],
    ['Ctrl++', 'zoomAt!', '-', '-'],
    ['Ctrl+-', 'zoomAt!', '-', '-'],
    ['Escape', 'clearSelection', '-', '-'],
    ['Tab', 'addChild!', '-', '-'],
    ['Shift+Tab', 'addParent!', '-', '-'],
    ['Enter', 'addSibling!', '-', '-'],
    ['Shift+Enter', 'addSibling!', '-', '-'],
    ['Ctrl+Enter', 'addSibling!', '-', '-'],
    ['F2', 'startEdit!', '-', '-'],
    ['Space', 'startEdit!', '-', '-'],
    ['Delete', 'deleteWithAnimation!', '-', '-'],
    ['Backspace', 'deleteWithAnimation!', '-', '-'],
    ['Ctrl+.', 'toggleCollapseAnimated!', '-', '-'],
    ['Ctrl+Shift+M', 'openNote!', '-', '-'],
    ['Ctrl+m', '-', '-', '-'],
    ['Ctrl+e', 'centerOnNode!', '-', '-'],
    ['ArrowLeft', 'select!', '-', '-'],
    ['ArrowRight', '-!', '-', '-'],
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
});

describe('key table rows that read the state', () => {
  it('Caps Lock does not change a letter', () => {
    expect(outcome('Ctrl+S', 'other')).toBe('saveDocument!');
    expect(outcome('Ctrl+Z', 'other')).toBe('undo!');
  });

  it('Ctrl+J opens the assistant only for exactly one selected topic, yet always cancels the key', () => {
    expect(outcome('Ctrl+j', 'other', stateWith({ selectedCount: 2 }))).toBe('-!');
    expect(outcome('Ctrl+j', 'other', stateWith({ selectedCount: 0 }))).toBe('-!');
  });

  it('Escape closes an open palette before it empties the selection', () => {
    expect(outcome('Escape', 'other', stateWith({ commandPaletteOpen: true }))).toBe('closeCommandPalette');
    expect(outcome('Escape', 'other', stateWith({ primaryId: null }))).toBe('clearSelection');
  });

  it('rows below the second gate need a primary topic that is still in the document', () => {
    for (const state of [stateWith({ primaryId: null }), stateWith({ primaryExists: false })]) {
      for (const spec of ['Tab', 'Enter', 'F2', 'Space', 'Delete', 'Ctrl+.', 'Ctrl+e', 'ArrowRight']) {
        expect(outcome(spec, 'other', state)).toBe('-');
      }
      expect(outcome('Ctrl+z', 'other', state)).toBe('undo!');
    }
  });

  it('Shift+Tab on the main root adds nothing but still cancels the key', () => {
    expect(outcome('Shift+Tab', 'other', stateWith({ primaryId: 'root' }))).toBe('-!');
    expect(resolveAppKey(chord('Shift+Tab'), stateWith()).action).toEqual({ type: 'addParent', id: 'a' });
  });

  it('the keyboard zoom works at the viewport centre by 1.15 either way', () => {
    expect(resolveAppKey(chord('Ctrl+='), stateWith()).action).toEqual({
      type: 'zoomAt',
      x: 520,
      y: 350,
      factor: 1.15,
    });
    expect(resolveAppKey(chord('Ctrl+-'), stateWith()).action).toEqual({
      type: 'zoomAt',
      x: 520,
      y: 350,
      factor: 1 / 1.15,
    });
  });

  it('arrows select spatially among the shown topics, additively with Shift', () => {
    const state = stateWith({ primaryId: 'root' });
    expect(resolveAppKey(chord('ArrowRight'), state).action).toEqual({
      type: 'select',
      id: 'a',
      additive: false,
    });
    expect(resolveAppKey(chord('ArrowLeft'), state).action).toEqual({
      type: 'select',
      id: 'c',
      additive: false,
    });
    expect(resolveAppKey(chord('Shift+ArrowRight'), state).action).toEqual({
      type: 'select',
      id: 'a',
      additive: true,
    });
    // A topic that is not shown is never reached.
    expect(
      outcome('ArrowLeft', 'other', stateWith({ primaryId: 'root', visibleNodeIds: ['root', 'a'] })),
    ).toBe('-!');
  });

  it('edit rows act on the primary topic', () => {
    const state = stateWith({ primaryId: 'b' });
    for (const [spec, type] of [
      ['Tab', 'addChild'],
      ['Enter', 'addSibling'],
      ['F2', 'startEdit'],
      ['Ctrl+.', 'toggleCollapseAnimated'],
      ['Ctrl+Shift+M', 'openNote'],
      ['Ctrl+e', 'centerOnNode'],
    ] as const) {
      expect(resolveAppKey(chord(spec), state).action).toEqual({ type, id: 'b' });
    }
  });
});

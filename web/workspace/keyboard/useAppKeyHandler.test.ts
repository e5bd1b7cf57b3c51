// @vitest-environment happy-dom
import { describe, expect, it, vi } from 'vitest';
import { renderHook } from '@testing-library/react';
import type { AppKeyState } from './appKeyMap';
import { classifyKeyTarget } from './keyTarget';
import type { AppKeyCommands } from './runAppKeyAction';
import { useAppKeyHandler } from './useAppKeyHandler';

function commandSpies(): AppKeyCommands {
  const names = [
    'toggleCommandPalette',
    'toggleSearch',
    'toggleShortcuts',
    'toggleHistory',
    'toggleAiSettings',
    'openAiPopover',
    'newDocumentTab',
    'closeActiveTab',
    'selectAll',
    'undo',
    'redo',
    'saveDocument',
    'openDocumentFromDisk',
    'fitAll',
    'zoomAt',
    'closeCommandPalette',
    'clearSelection',
    'addChild',
    'addParent',
    'addSibling',
    'startEdit',
    'deleteWithAnimation',
    'toggleCollapseAnimated',
    'openNote',
    'centerOnNode',
    'select',
  ] as const;
  return Object.fromEntries(names.map((n) => [n, vi.fn()])) as unknown as AppKeyCommands;
}

const baseState: AppKeyState = {
  rootId: 'root',
  primaryId: 'root',
  primaryExists: true,
  selectedCount: 1,
  commandPaletteOpen: false,
  viewportWidth: 800,
  viewportHeight: 600,
  layout: { positions: new Map(), measurements: new Map() },
  visibleNodeIds: ['root'],
};

function press(target: EventTarget, init: KeyboardEventInit): KeyboardEvent {
  const event = new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init });
  target.dispatchEvent(event);
  return event;
}

describe('classifyKeyTarget', () => {
  it('tells fields from other elements', () => {
    const editable = document.createElement('div');
    editable.contentEditable = 'true';
    document.body.append(editable);
    const cases: Array<[EventTarget | null, string]> = [
      [document.createElement('input'), 'input'],
      [Object.assign(document.createElement('input'), { type: 'checkbox' }), 'input'],
      [document.createElement('textarea'), 'input'],
      [editable, 'editable'],
      [document.createElement('button'), 'other'],
      [document.createElement('select'), 'other'],
      [document.body, 'other'],
      [window, 'other'],
      [null, 'other'],
    ];
    for (const [target, kind] of cases) expect(classifyKeyTarget(target)).toBe(kind);
    editable.remove();
  });
});

describe('useAppKeyHandler', () => {
  it('acts on window keys with the latest state and cancels only what the table says', () => {
    const commands = commandSpies();
    const { rerender, unmount } = renderHook(({ state }) => useAppKeyHandler(state, commands), {
      initialProps: { state: baseState },
    });
    const tab = press(document.body, { key: 'Tab' });
    expect(commands.addChild).toHaveBeenCalledWith({ type: 'addChild', id: 'root' });
    expect(tab.defaultPrevented).toBe(true);

    rerender({ state: { ...baseState, primaryId: 'other' } });
    press(document.body, { key: 'F2' });
    expect(commands.startEdit).toHaveBeenCalledWith({ type: 'startEdit', id: 'other' });

    const escape = press(document.body, { key: 'Escape' });
    expect(commands.clearSelection).toHaveBeenCalledTimes(1);
    expect(escape.defaultPrevented).toBe(false);

    const letter = press(document.body, { key: 'q' });
    expect(letter.defaultPrevented).toBe(false);

    const input = document.createElement('input');
    document.body.append(input);
    const typed = press(input, { key: 's', ctrlKey: true });
    expect(commands.saveDocument).not.toHaveBeenCalled();
    expect(typed.defaultPrevented).toBe(false);
    press(input, { key: 'f', ctrlKey: true });
    expect(commands.toggleSearch).toHaveBeenCalledTimes(1);
    input.remove();

    unmount();
    press(document.body, { key: 'Tab' });
    expect(commands.addChild).toHaveBeenCalledTimes(1);
  });
});

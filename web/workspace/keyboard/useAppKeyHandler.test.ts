// @vitest-environment happy-dom
import { renderHook } from '@testing-library/react';
import { StrictMode } from 'react';
import { describe, expect, it } from 'vitest';
import { testEditor } from '../../canvas/editor/testing/testEditor';
import { createDocStore, createDocument } from '../../model';
import { COMMANDS } from '../commands/registry';
import { useAppKeyHandler } from './useAppKeyHandler';

function press(target: EventTarget, init: KeyboardEventInit): KeyboardEvent {
  const event = new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init });
  target.dispatchEvent(event);
  return event;
}

describe('useAppKeyHandler', () => {
  it('acts on window keys with the state of the moment and cancels only what the table says', () => {
    const store = createDocStore(createDocument('Keys'));
    const editor = testEditor({ store, commands: COMMANDS });
    const root = store.getState().doc.rootId;
    // Effects run twice in development: still one listener, so one press runs a command once.
    const { unmount } = renderHook(() => useAppKeyHandler(editor), { wrapper: StrictMode });

    const tab = press(document.body, { key: 'Tab' });
    const child = store.getState().doc.nodes[root].children[0];
    expect(store.getState().editingId).toBe(child);
    expect(tab.defaultPrevented).toBe(true);

    store.getState().select(root);
    press(document.body, { key: 'F2' });
    expect(store.getState().editingId).toBe(root);

    const escape = press(document.body, { key: 'Escape' });
    expect(store.getState().selectedIds.size).toBe(0);
    expect(escape.defaultPrevented).toBe(false);

    const letter = press(document.body, { key: 'q' });
    expect(letter.defaultPrevented).toBe(false);

    const input = document.createElement('input');
    document.body.append(input);
    const typed = press(input, { key: 's', ctrlKey: true });
    expect(editor.flowCalls).toEqual([]);
    expect(typed.defaultPrevented).toBe(false);
    press(input, { key: 'f', ctrlKey: true });
    expect(editor.ui.getState().searchOpen).toBe(true);
    press(document.body, { key: 's', ctrlKey: true });
    expect(editor.flowCalls).toEqual(['saveDocument']);
    input.remove();

    unmount();
    store.getState().select(root);
    press(document.body, { key: 'Tab' });
    expect(store.getState().doc.nodes[root].children).toHaveLength(1);
  });

  it("takes the desktop's Shift+Tab, whose key the web view leaves unidentified, as Shift+Tab", () => {
    const store = createDocStore(createDocument('Keys'));
    const editor = testEditor({ store, commands: COMMANDS });
    const root = store.getState().doc.rootId;
    const { unmount } = renderHook(() => useAppKeyHandler(editor));
    press(document.body, { key: 'Tab' });
    const child = store.getState().doc.nodes[root].children[0];
    store.getState().endEdit();
    store.getState().select(child);

    const shiftTab = press(document.body, { key: 'Unidentified', code: 'Tab', shiftKey: true });
    const parent = store.getState().doc.nodes[root].children[0];
    expect(parent).not.toBe(child);
    expect(store.getState().doc.nodes[parent].children).toEqual([child]);
    expect(shiftTab.defaultPrevented).toBe(true);
    unmount();
  });
});

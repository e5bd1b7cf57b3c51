// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { insertWhenPasteLeftUndone } from './pasteLeftUndone';

afterEach(() => vi.useRealTimers());

describe("a paste the engine leaves undone in a topic's field", () => {
  it.each([
    ['the engine pastes itself', true, 'copied', true, []],
    ['nothing was pasted', false, 'copied', true, ['copied']],
    ['the clipboard holds no text', false, null, true, []],
    ['the edit ended meanwhile', false, 'copied', false, []],
  ])('%s', async (_name, enginePastes, clipboard, stillEditing, inserted) => {
    vi.useFakeTimers();
    const field = document.createElement('div');
    const insert = vi.fn((_command: string, _ui?: boolean, _value?: string) => true);
    document.execCommand = insert;
    const readText = vi.fn(async () => clipboard);
    insertWhenPasteLeftUndone(field, { timers: window, readText, stillEditing: () => stillEditing });
    if (enginePastes) field.dispatchEvent(new InputEvent('beforeinput', { inputType: 'insertFromPaste' }));
    // Typing before the engine's paste is no paste.
    field.dispatchEvent(new InputEvent('beforeinput', { inputType: 'insertText' }));
    await vi.runAllTimersAsync();
    expect(readText).toHaveBeenCalledTimes(enginePastes ? 0 : 1);
    expect(insert.mock.calls.map((call) => call[2])).toEqual(inserted);
  });
});

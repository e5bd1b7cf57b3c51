import { describe, expect, it } from 'vitest';
import { createUiStore, INITIAL_UI } from './uiStore';

describe('the interface state', () => {
  it('starts with the outline open and everything else closed', () => {
    const ui = createUiStore();
    const { open, toggle, close, ...data } = ui.getState();
    expect([open, toggle, close].every((f) => typeof f === 'function')).toBe(true);
    expect(data).toMatchObject(INITIAL_UI);
    expect(Object.entries(INITIAL_UI).filter(([, v]) => v === true)).toEqual([['outlineOpen', true]]);
  });

  it('opens, closes and toggles each panel by name', () => {
    const ui = createUiStore();
    ui.getState().toggle('outline');
    ui.getState().open('history');
    ui.getState().open('history');
    ui.getState().toggle('aiPopover');
    ui.getState().close('aiPopover');
    expect(ui.getState()).toMatchObject({ outlineOpen: false, historyOpen: true, aiPopoverOpen: false });
  });

  it('steps through the hits round the end and back, and does nothing without hits', () => {
    const ui = createUiStore();
    ui.getState().searchPrev(3);
    expect(ui.getState().searchIndex).toBe(2);
    ui.getState().searchNext(3);
    expect(ui.getState().searchIndex).toBe(0);
    ui.getState().searchNext(0);
    ui.getState().searchPrev(0);
    expect(ui.getState().searchIndex).toBe(0);
  });

  it('closing the search forgets the query and the index', () => {
    const ui = createUiStore({ searchOpen: true, searchQuery: 'be', searchIndex: 2 });
    ui.getState().closeSearch();
    expect(ui.getState()).toMatchObject({ searchOpen: false, searchQuery: '', searchIndex: 0 });
  });
});

import { afterEach, describe, expect, it } from 'vitest';
import { setLocale } from '../../i18n';
import { createDocStore, createDocument } from '../../model';
import { CLOSE_QUESTION_GLOBAL, guardUnsavedTabs } from './unsavedTabsGuard';

function storeWithTwoTabs() {
  const store = createDocStore(createDocument('First'));
  store.getState().openTab(createDocument('Second'));
  return store;
}

/** Dirties the first tab while the second stays active. */
function editInactiveTab(store: ReturnType<typeof storeWithTwoTabs>) {
  const [first, second] = store.getState().tabs;
  store.getState().switchTab(first.id);
  store.getState().rename(store.getState().doc.rootId, 'edited');
  store.getState().switchTab(second.id);
}

class FakeWindow extends EventTarget {}

function leave(win: EventTarget): boolean {
  const event = new Event('beforeunload', { cancelable: true });
  win.dispatchEvent(event);
  return event.defaultPrevented;
}

afterEach(() => setLocale('en'));

describe('the unsaved tabs guard', () => {
  it('gives the desktop shell a question in the current language only while some tab is dirty', () => {
    const store = storeWithTwoTabs();
    const win = new FakeWindow() as unknown as Window;
    const stop = guardUnsavedTabs(store, win, true);
    const ask = () => (Reflect.get(win, CLOSE_QUESTION_GLOBAL) as () => string | null)();

    setLocale('en');
    expect(ask()).toBeNull();
    editInactiveTab(store);
    expect(store.getState().tabs.map((tab) => tab.dirty)).toEqual([true, false]);
    expect(ask()).toBe('Some tabs have unsaved changes. Close anyway?');
    setLocale('zh');
    expect(ask()).toBe('有标签存在未保存的改动，确认关闭？');
    // The shell shows its own question: the page adds no leave question of its own there.
    expect(leave(win)).toBe(false);

    stop();
    expect(Reflect.has(win, CLOSE_QUESTION_GLOBAL)).toBe(false);
  });

  it('in a browser asks through the leave question with a dirty tab, and not when all are saved', () => {
    const store = storeWithTwoTabs();
    const win = new FakeWindow() as unknown as Window;
    const stop = guardUnsavedTabs(store, win, false);
    expect(leave(win)).toBe(false);
    editInactiveTab(store);
    expect(leave(win)).toBe(true);
    expect(Reflect.has(win, CLOSE_QUESTION_GLOBAL)).toBe(false);

    stop();
    expect(leave(win)).toBe(false);
  });

  it('counts the text typed into a field and not yet stored, which the field stores as it lets go', () => {
    const store = storeWithTwoTabs();
    const field = {
      isContentEditable: true,
      blur: () => store.getState().rename(store.getState().doc.rootId, 'typed'),
    };
    const win = Object.assign(new FakeWindow(), { document: { activeElement: field } }) as unknown as Window;
    const stop = guardUnsavedTabs(store, win, true);
    const ask = () => (Reflect.get(win, CLOSE_QUESTION_GLOBAL) as () => string | null)();
    expect(ask()).toBe('Some tabs have unsaved changes. Close anyway?');
    expect(store.getState().tabs.map((tab) => tab.dirty)).toEqual([false, true]);
    stop();
  });
});

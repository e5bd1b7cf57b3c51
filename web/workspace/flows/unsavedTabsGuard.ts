import { storeAllTyped } from '../../canvas/editor/typedInput';
import { t } from '../../i18n';
import type { DocStore, TabInfo } from '../../model';
import { isDesktopShell } from '../../storage/shell/isDesktopShell';

/** The page function the desktop shell calls when its window is asked to close. */
export const CLOSE_QUESTION_GLOBAL = '__APP_CLOSE_QUESTION__';

/** The question closing the window asks first, or null when no open tab has unsaved changes. */
export function closeQuestion(tabs: readonly TabInfo[], translate: typeof t = t): string | null {
  return tabs.some((tab) => tab.dirty) ? translate('tab.closeWindowConfirm') : null;
}

/**
 * Leaving the page never drops unsaved tabs unasked. The desktop shell asks the page for its question and
 * shows it natively before it closes the window; a browser shows its own leave question.
 */
export function guardUnsavedTabs(
  store: DocStore,
  win: Window = window,
  desktop: boolean = isDesktopShell(),
): () => void {
  const question = () => {
    // What is typed and not yet stored counts as unsaved too.
    storeAllTyped(win.document);
    return closeQuestion(store.getState().tabs);
  };
  if (desktop) {
    Object.defineProperty(win, CLOSE_QUESTION_GLOBAL, { value: question, configurable: true });
    return () => {
      Reflect.deleteProperty(win, CLOSE_QUESTION_GLOBAL);
    };
  }
  const onBeforeUnload = (event: BeforeUnloadEvent) => {
    if (question() !== null) event.preventDefault();
  };
  win.addEventListener('beforeunload', onBeforeUnload);
  return () => win.removeEventListener('beforeunload', onBeforeUnload);
}

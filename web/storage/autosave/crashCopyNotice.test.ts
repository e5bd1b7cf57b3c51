import { describe, expect, it } from 'vitest';
import { docFrom } from '../../model/testing/fixtures';
import { createCrashCopyNotice, forgetSavedTabs, showNoCrashCopy, shownNoCopy } from './crashCopyNotice';

const doc = (id: string) => ({ ...docFrom({ root: [] }), id, title: id.toUpperCase() });
const tab = (id: string, dirty: boolean) => ({ id, title: id, dirty });

describe('the no-crash-copy notice', () => {
  it.each([
    ['the active tab with unsaved changes', 'a', [tab('a', true), tab('b', true)], 'A'],
    ['another tab', 'b', [tab('a', true), tab('b', true)], null],
    ['the active tab once saved', 'a', [tab('a', false)], null],
  ])('is shown for %s only', (_name, activeDocId, tabs, shown) => {
    const notice = createCrashCopyNotice();
    showNoCrashCopy(doc('a'), { kind: 'full' }, notice);
    expect(shownNoCopy(notice.getState().byDoc, { activeDocId, tabs })?.title ?? null).toBe(shown);
  });

  it('forgets the documents whose tabs are saved or closed, and keeps the others', () => {
    const notice = createCrashCopyNotice();
    for (const id of ['a', 'b', 'c'])
      showNoCrashCopy(doc(id), { kind: 'failed', error: 'Input/output error' }, notice);
    forgetSavedTabs(notice, { activeDocId: 'a', tabs: [tab('a', true), tab('b', false)] });
    expect(Object.keys(notice.getState().byDoc)).toEqual(['a']);
  });
});

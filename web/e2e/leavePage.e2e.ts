// Leaving the page with unsaved tabs asks through the browser's own leave question.
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { topic, waitForMap } from './editorPage';
import { editorSession } from './session';

const session = editorSession();

async function renameActiveTab(page: Page, title: string): Promise<void> {
  await page.locator('.qv-tab.is-active').dblclick();
  await page.locator('.qv-tab__edit').fill(title);
  await page.keyboard.press('Enter');
}

async function reload(page: Page): Promise<void> {
  await page.reload();
  await waitForMap(page);
}

describe('leaving the page', () => {
  it('asks when a tab that is not shown holds unsaved changes', async () => {
    const { page, dialogs } = await session.start({ answerDialogs: 'accept' });
    await renameActiveTab(page, 'Unsaved plan');
    await page.locator('.qv-tabbar__new').click();
    await expect.poll(() => page.locator('.qv-tab').count()).toBe(2);
    expect(await page.locator('.qv-tab.is-active.is-dirty').count()).toBe(0);
    await expect.poll(() => page.locator('.qv-tab.is-dirty').count()).toBe(1);

    await reload(page);
    expect(dialogs.map((d) => d.type)).toEqual(['beforeunload']);
  });

  it('asks nothing when every tab is saved', async () => {
    const { page, dialogs } = await session.start({ answerDialogs: 'accept' });
    // The page has been used, so a leave question would be allowed to show.
    await page.locator('.qv-tabbar__new').click();
    await expect.poll(() => page.locator('.qv-tab').count()).toBe(2);
    await reload(page);
    expect(dialogs).toEqual([]);
  });

  it.each([
    ["a topic's text", 'F2'],
    ['a note', 'Control+Shift+M'],
  ])('asks when %s is typed and not yet stored, and keeps it', async (_what, opens) => {
    const { page, dialogs } = await session.start({ answerDialogs: 'accept' });
    await topic(page, 'Operations').click();
    await page.keyboard.press(opens);
    await page.keyboard.type('Typed words');
    expect(await page.locator('.qv-tab.is-dirty').count()).toBe(0);
    await reload(page);
    // Stored before the leave question, so the unload's autosave kept it and the new start offers it.
    expect(dialogs.map((d) => d.type)).toEqual(['beforeunload', 'confirm']);
    const record = await page.evaluate(() => localStorage.getItem('qv_plan:autosave:v1'));
    expect(record).toContain('"Typed words"');
  });
});

// Leaving the page with unsaved tabs asks through the browser's own leave question.
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { waitForMap } from './editorPage';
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
});

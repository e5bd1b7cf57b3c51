import { describe, expect, it } from 'vitest';
import type { Locator, Page } from 'playwright-core';
import { topic } from './editorPage';
import { editorSession } from './session';

const session = editorSession();

const inspectorText = (page: Page) => page.locator('.qv-inspector__textarea').first();
const inspectorNote = (page: Page) => page.locator('.qv-inspector__textarea').last();
const noteArea = (page: Page) => page.locator('.qv-note-popover__textarea');

/** Keystrokes at the end of what the field holds. */
async function typeAtEnd(field: Locator, typed: string) {
  await field.click();
  await field.press('Control+End');
  await field.pressSequentially(typed);
}

/** The note as stored: the popover loads it afresh when it opens. */
async function storedNote(page: Page, text: string): Promise<string> {
  await topic(page, text).click();
  await page.keyboard.press('Control+Shift+M');
  const note = await noteArea(page).inputValue();
  await page.keyboard.press('Escape');
  await expect.poll(() => noteArea(page).count()).toBe(0);
  return note;
}

describe('the inspector beside changes made elsewhere', () => {
  it('shows a note saved from the popover and a rename made on the canvas, and typing builds on them', async () => {
    const { page } = await session.start();
    await topic(page, 'Operations').click();
    await page.getByRole('button', { name: 'Node properties' }).click();
    await expect.poll(() => inspectorText(page).inputValue()).toBe('Operations');

    await topic(page, 'Operations').click();
    await page.keyboard.press('Control+Shift+M');
    await noteArea(page).fill('saved from the popover');
    await page.keyboard.press('Control+Enter');
    await expect.poll(() => noteArea(page).count()).toBe(0);

    await topic(page, 'Operations').dblclick();
    await page.keyboard.type('Ops on canvas');
    await page.keyboard.press('Enter');
    await expect.poll(() => topic(page, 'Ops on canvas').count()).toBe(1);

    expect(await inspectorNote(page).inputValue()).toBe('saved from the popover');
    expect(await inspectorText(page).inputValue()).toBe('Ops on canvas');

    await typeAtEnd(inspectorNote(page), '!');
    await typeAtEnd(inspectorText(page), '?');
    await expect.poll(() => topic(page, 'Ops on canvas?').count()).toBe(1);
    expect(await storedNote(page, 'Ops on canvas?')).toBe('saved from the popover!');
  });

  it('puts a link into the text as it is when inserted, also when the inspector changed it meanwhile', async () => {
    const { page } = await session.start();
    await topic(page, 'Operations').click();
    await page.getByRole('button', { name: 'Node properties' }).click();
    await topic(page, 'Operations').dblclick();
    await page.keyboard.press('Control+k');
    const url = page.locator('.qv-link-editor__input').first();
    await expect.poll(() => url.evaluate((el) => el === document.activeElement)).toBe(true);

    await typeAtEnd(inspectorText(page), ' plan');
    await expect.poll(() => topic(page, 'Operations plan').count()).toBe(1);
    await url.fill('https://example.test/ops');
    await url.press('Enter');
    await expect.poll(() => page.locator('.qv-link-editor').count()).toBe(0);
    await expect
      .poll(() => inspectorText(page).inputValue())
      .toBe('[Operations](https://example.test/ops) plan');
    expect(await page.locator('.qv-node a[data-link]').textContent()).toBe('Operations');
  });
});

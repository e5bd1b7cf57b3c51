import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { centreOf, emptyCanvasPoint, topic } from './editorPage';
import { editorSession } from './session';

const session = editorSession();

const selectedTexts = (page: Page) => page.locator('.qv-node.is-selected .qv-node__text').allTextContents();
const editedField = (page: Page) => page.locator('.qv-node.is-editing .qv-node__text');

async function editTopic(page: Page, text: string) {
  await topic(page, text).dblclick();
  await expect.poll(() => editedField(page).evaluate((el) => el === document.activeElement)).toBe(true);
}

describe('selecting', () => {
  it('selects on a press, adds with Shift, and clears on the empty canvas but not with the middle button', async () => {
    const { page } = await session.start();
    await topic(page, 'Product Planning').click();
    expect(await selectedTexts(page)).toEqual(['Product Planning']);
    await topic(page, 'Operations').click({ modifiers: ['Shift'] });
    expect((await selectedTexts(page)).sort()).toEqual(['Operations', 'Product Planning']);
    await topic(page, 'Operations').click({ modifiers: ['Shift'] });
    expect(await selectedTexts(page)).toEqual(['Product Planning']);
    await topic(page, 'Operations').click({ modifiers: ['Control'] });
    expect(await selectedTexts(page)).toEqual(['Operations']);

    const empty = await emptyCanvasPoint(page);
    await page.mouse.click(empty.x, empty.y, { button: 'middle' });
    expect(await selectedTexts(page)).toEqual(['Operations']);
    await page.mouse.click(empty.x, empty.y);
    expect(await selectedTexts(page)).toEqual([]);
    await expect.poll(() => page.locator('.qv-statusbar').textContent()).not.toContain('Selected');
  });
});

describe('editing in place', () => {
  it('wraps the selection in bold and italic, keeps the markup on Enter and shows it rendered', async () => {
    const { page } = await session.start();
    await editTopic(page, 'Operations');
    expect(await page.evaluate(() => window.getSelection()?.toString())).toBe('Operations');
    await page.keyboard.type('plain bold slant');
    for (let i = 0; i < 5; i++) await page.keyboard.press('Shift+ArrowLeft');
    await page.keyboard.press('Control+i');
    for (let i = 0; i < 8; i++) await page.keyboard.press('ArrowLeft');
    for (let i = 0; i < 4; i++) await page.keyboard.press('Shift+ArrowLeft');
    await page.keyboard.press('Control+b');
    expect(await editedField(page).textContent()).toBe('plain **bold** *slant*');
    await page.keyboard.press('Enter');

    const box = topic(page, 'plain bold slant');
    await expect.poll(() => box.count()).toBe(1);
    expect(await box.locator('strong').textContent()).toBe('bold');
    expect(await box.locator('em').textContent()).toBe('slant');
    expect(await page.locator('.qv-node.is-editing').count()).toBe(0);
    await expect.poll(() => page.locator('.qv-statusbar').textContent()).toContain('"plain bold slant"');
  });

  it('shows the stored text rendered again after an edit that changed nothing', async () => {
    const { page } = await session.start();
    await editTopic(page, 'Operations');
    await page.keyboard.type('a **b**');
    await page.keyboard.press('Enter');
    await editTopic(page, 'a b');
    await page.keyboard.type('a **b**'); // the same markup, typed out in full over the rendered text
    await page.keyboard.press('Enter');
    const box = topic(page, 'a b');
    await expect.poll(() => box.count()).toBe(1);
    expect(await box.locator('strong').textContent()).toBe('b');
  });

  it('shows a typed link, and a click on it selects the topic without leaving the page', async () => {
    const { page, context } = await session.start();
    const url = page.url();
    await editTopic(page, 'Operations');
    await page.keyboard.type('Docs [site](https://example.invalid/a)');
    await page.keyboard.press('Escape'); // ends the edit and keeps the text
    const link = topic(page, 'Docs site').locator('a');
    expect(await link.getAttribute('href')).toBe('https://example.invalid/a');

    await topic(page, 'Product Planning').click();
    await link.click();
    await link.click({ button: 'middle' });
    await link.click({ modifiers: ['Control'] });
    expect(await selectedTexts(page)).toEqual(['Docs site']);
    expect(page.url()).toBe(url);
    expect(context.pages()).toHaveLength(1);
  });

  // A clicked link takes the focus, and gave it up to the field as the edit began, which ended the edit.
  it('edits a topic by a double click on its link, and by F2 after a click on it', async () => {
    const { page } = await session.start();
    await editTopic(page, 'Operations');
    await page.keyboard.type('[Docs](https://example.invalid/a)');
    await page.keyboard.press('Escape');
    const link = topic(page, 'Docs').locator('a');
    await link.dblclick();
    await expect.poll(() => editedField(page).evaluate((el) => el === document.activeElement)).toBe(true);
    await page.keyboard.press('Escape');
    await expect.poll(() => editedField(page).count()).toBe(0);
    await link.click();
    await page.keyboard.press('F2');
    await expect.poll(() => editedField(page).evaluate((el) => el === document.activeElement)).toBe(true);
  });

  it('writes a link whose URL holds ")" and a space so that it shows as that one link', async () => {
    const { page } = await session.start();
    await editTopic(page, 'Operations');
    await page.keyboard.press('Control+k');
    await page
      .locator('.qv-link-editor__input')
      .first()
      .fill('https://en.wikipedia.org/wiki/Mercury_(planet) notes');
    await page.keyboard.press('Enter');
    await expect.poll(() => page.locator('.qv-link-editor').count()).toBe(0);
    const href = 'https://en.wikipedia.org/wiki/Mercury_(planet%29%20notes';
    const links = () =>
      page
        .locator('.qv-node a[data-link]')
        .evaluateAll((els) => els.map((el) => [el.textContent, el.getAttribute('href')]));
    await expect.poll(links).toEqual([['Operations', href]]);
    expect(await topic(page, 'Operations').locator('.qv-node__text').textContent()).toBe('Operations');
  });

  // What is typed or pasted after the field's "https://", the field just before "Insert", and the link.
  it.each([
    ['typed', 'https://example.org/a', 'https://example.org/a'],
    ['typed', 'mailto:me@example.org', 'mailto:me@example.org'],
    ['typed', 'example.org/a', 'https://example.org/a'],
    ['typed', 'localhost:8080/', 'https://localhost:8080/'],
    ['pasted', 'http://example.org/b', 'http://example.org/b'],
    ['pasted', '  https://spaces.example/  ', 'https://spaces.example/'],
  ])('shows and stores a link address %s as %j', async (how, entered, address) => {
    const { page, context } = await session.start();
    await editTopic(page, 'Operations');
    await page.keyboard.press('Control+k');
    const url = page.locator('.qv-link-editor__input').first();
    await expect.poll(() => url.evaluate((el) => el === document.activeElement)).toBe(true);
    if (how === 'pasted') {
      await context.grantPermissions(['clipboard-read', 'clipboard-write']);
      await page.evaluate((text) => navigator.clipboard.writeText(text), entered);
      await page.keyboard.press('Control+v');
    } else {
      await page.keyboard.type(entered);
    }
    expect(await url.inputValue()).toBe(address);
    await page.getByRole('button', { name: 'Insert' }).click();
    await expect.poll(() => page.locator('.qv-link-editor').count()).toBe(0);
    const links = () =>
      page
        .locator('.qv-node a[data-link]')
        .evaluateAll((els) => els.map((el) => [el.textContent, el.getAttribute('href')]));
    await expect.poll(links).toEqual([['Operations', address]]);
  });

  it('keeps Enter for the input method while it composes, and Shift+Enter in the field', async () => {
    const { page } = await session.start();
    await editTopic(page, 'Operations');
    await page.keyboard.type('拼音');
    await editedField(page).evaluate((el) => {
      el.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', isComposing: true, bubbles: true }));
      el.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', keyCode: 229, bubbles: true }));
    });
    await page.keyboard.press('Shift+Enter');
    expect(await page.locator('.qv-node.is-editing').count()).toBe(1);
    await page.keyboard.press('Enter');
    await expect.poll(() => topic(page, '拼音').count()).toBe(1);
  });

  it('stores the text when a press elsewhere ends the edit, and an emptied topic shows its placeholder', async () => {
    const { page } = await session.start();
    await editTopic(page, 'Operations');
    await page.keyboard.press('Delete');
    const empty = await emptyCanvasPoint(page);
    await page.mouse.click(empty.x, empty.y);
    const placeholder = page.locator('.qv-node__text.is-placeholder');
    await expect.poll(() => placeholder.allTextContents()).toEqual(['Untitled']);
    await placeholder.dblclick();
    expect(await editedField(page).textContent()).toBe('');
    await page.keyboard.type('Back again');
    await topic(page, 'Product Planning').click();
    await expect.poll(() => topic(page, 'Back again').count()).toBe(1);
  });
});

describe('topic controls', () => {
  it('collapses and expands a branch with its control, and adds a child with the add button', async () => {
    const { page } = await session.start();
    const branch = topic(page, 'Product Planning');
    const before = await page.locator('.qv-node').count();
    await branch.hover();
    const collapse = branch.locator('.qv-node__collapse');
    expect(await collapse.textContent()).toBe('\u2212');
    await collapse.click();
    await expect.poll(() => page.locator('.qv-node').count()).toBe(before - 7);
    expect(await branch.getAttribute('class')).toContain('is-collapsed');
    expect(await collapse.textContent()).toBe('+');
    expect(await collapse.getAttribute('aria-label')).toBe('Expand');
    await collapse.click();
    await expect.poll(() => page.locator('.qv-node').count()).toBe(before);

    await branch.click();
    await branch.locator('.qv-node__add').click();
    await expect.poll(() => page.locator('.qv-node').count()).toBe(before + 1);
    // The new child is being edited at once.
    await expect.poll(() => editedField(page).evaluate((el) => el === document.activeElement)).toBe(true);
    await page.keyboard.type('New leaf');
    await page.keyboard.press('Enter');
    const leaf = topic(page, 'New leaf');
    expect(await selectedTexts(page)).toEqual(['New leaf']);
    expect(await leaf.locator('.qv-node__collapse').count()).toBe(0);
    const leafCentre = await centreOf(leaf);
    const viewport = (await page.locator('.qv-viewport').boundingBox())!;
    expect(leafCentre.x).toBeLessThan(viewport.x + viewport.width);
  });
});

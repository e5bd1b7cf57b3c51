import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { centreOf, topic, viewState } from './editorPage';
import { editorSession } from './session';

const session = editorSession();

const selectedTexts = (page: Page) => page.locator('.qv-node.is-selected .qv-node__text').allTextContents();
const boxCount = (page: Page) => page.locator('.qv-node').count();
const tabCount = (page: Page) => page.locator('.qv-tab').count();
/** Once what a key changed would have been drawn: for checks that nothing changed. */
const afterDrawing = (page: Page) =>
  page.evaluate(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 50))));
const editing = (page: Page) => page.locator('.qv-node.is-editing').count();

describe('the key table', () => {
  it('adds, edits, deletes, undoes and redoes topics from the keyboard', async () => {
    const { page } = await session.start();
    const before = await boxCount(page);
    await topic(page, 'Operations').click();

    await page.keyboard.press('Tab');
    await expect.poll(() => boxCount(page)).toBe(before + 1);
    expect(await editing(page)).toBe(1);
    await page.keyboard.type('Child by key');
    await page.keyboard.press('Enter'); // ends the edit in the field
    await expect.poll(() => selectedTexts(page)).toEqual(['Child by key']);

    await page.keyboard.press('Enter'); // a sibling of the new child
    await expect.poll(() => boxCount(page)).toBe(before + 2);
    await page.keyboard.type('Sibling by key');
    await page.keyboard.press('Enter');

    await page.keyboard.press('F2');
    expect(await editing(page)).toBe(1);
    await page.keyboard.press('Escape');
    expect(await editing(page)).toBe(0);

    await page.keyboard.press('Delete');
    await expect.poll(() => topic(page, 'Sibling by key').count()).toBe(0);
    await page.keyboard.press('Control+z');
    await expect.poll(() => topic(page, 'Sibling by key').count()).toBe(1);
    await page.keyboard.press('Control+Shift+Z');
    await expect.poll(() => topic(page, 'Sibling by key').count()).toBe(0);
    await page.keyboard.press('Control+z');
    await page.keyboard.press('Control+y');
    await expect.poll(() => topic(page, 'Sibling by key').count()).toBe(0);

    // Plain letters outside fields neither edit nor type anything.
    await topic(page, 'Child by key').click();
    await page.keyboard.press('x');
    expect(await editing(page)).toBe(0);
  });

  it('selects everything, empties the selection with Escape, and toggles the shortcut help', async () => {
    const { page } = await session.start();
    await topic(page, 'Operations').click();
    await page.keyboard.press('Control+a');
    await expect.poll(async () => (await selectedTexts(page)).length).toBe(await boxCount(page));
    await page.keyboard.press('Escape');
    await expect.poll(() => selectedTexts(page)).toEqual([]);

    await page.keyboard.press('?');
    await expect.poll(() => page.locator('.qv-shortcuts').count()).toBe(1);
    await page.keyboard.press('Escape');
    await expect.poll(() => page.locator('.qv-shortcuts').count()).toBe(0);
  });

  it('zooms about the viewport centre by 1.15 either way and fits the map again with Ctrl+0', async () => {
    const { page } = await session.start();
    await page.locator('.qv-viewport').click({ position: { x: 10, y: 10 } });
    await page.keyboard.press('Control+0');
    const fitted = await viewState(page);
    const box = (await page.locator('.qv-viewport').boundingBox())!;
    const centre = { x: box.width / 2, y: box.height / 2 };

    await page.keyboard.press('Control+=');
    await expect.poll(async () => (await viewState(page)).scale / fitted.scale).toBeCloseTo(1.15, 3);
    // The canvas point at the viewport's centre stays there.
    const zoomed = await viewState(page);
    expect((centre.x - zoomed.tx) / zoomed.scale).toBeCloseTo((centre.x - fitted.tx) / fitted.scale, 1);
    expect((centre.y - zoomed.ty) / zoomed.scale).toBeCloseTo((centre.y - fitted.ty) / fitted.scale, 1);

    await page.keyboard.press('Control+-');
    await page.keyboard.press('Control+-');
    await expect.poll(async () => (await viewState(page)).scale / fitted.scale).toBeCloseTo(1 / 1.15, 3);
    await page.keyboard.press('Control+0');
    await expect.poll(() => viewState(page)).toEqual(fitted);
  });

  it('opens a tab with Ctrl+Alt+T, from a text field too, and closes one per press of Ctrl+Alt+W', async () => {
    const { page } = await session.start();
    await page.keyboard.press('Control+f');
    await expect.poll(() => page.evaluate(() => document.activeElement?.tagName)).toBe('INPUT');
    for (const expected of [2, 3]) {
      await page.keyboard.press('Control+Alt+t');
      await expect.poll(() => tabCount(page)).toBe(expected);
      // The new map's central topic is being edited; Escape leaves its field.
      await expect.poll(() => editing(page)).toBe(1);
      await page.keyboard.press('Escape');
    }

    // Held down, the key repeats: still only the active tab closes.
    await page.keyboard.down('Control');
    await page.keyboard.down('Alt');
    for (let i = 0; i < 4; i++) await page.keyboard.down('w');
    await page.keyboard.up('w');
    await page.keyboard.up('Alt');
    await page.keyboard.up('Control');
    await expect.poll(() => tabCount(page)).toBe(2);
    await afterDrawing(page);
    expect(await tabCount(page)).toBe(2);
    await page.keyboard.press('Control+Alt+w');
    await expect.poll(() => tabCount(page)).toBe(1);
  });

  it('collapses and expands the selected topic with Ctrl+.', async () => {
    const { page } = await session.start();
    const before = await boxCount(page);
    await topic(page, 'Product Planning').click();
    await page.keyboard.press('Control+.');
    await expect.poll(() => boxCount(page)).toBe(before - 7);
    await page.keyboard.press('Control+.');
    await expect.poll(() => boxCount(page)).toBe(before);
  });
});

/** The map as the outline lists it: each topic's text, indented by two spaces a level. */
const outlineTree = (page: Page) =>
  page.locator('.qv-outline__row').evaluateAll((rows) => {
    const indents = rows.map((row) => parseFloat((row as HTMLElement).style.paddingLeft));
    // Every level above the deepest has rows, so the indents in order are the levels.
    const levels = [...new Set(indents)].sort((a, b) => a - b);
    return rows.map((row, i) => '  '.repeat(levels.indexOf(indents[i])) + (row.getAttribute('title') ?? ''));
  });

const focusInDialog = (page: Page) =>
  page.evaluate(() => document.activeElement?.closest('.qv-modal') !== null);

const DIALOGS: Array<[string, (page: Page) => Promise<void>]> = [
  ['the assistant popover', (page) => page.keyboard.press('Control+j')],
  ['the shortcut help', (page) => page.getByRole('button', { name: 'Keyboard shortcuts' }).click()],
  ['the settings dialog', (page) => page.getByRole('button', { name: 'Preferences' }).click()],
  ['the history dialog', (page) => page.keyboard.press('Control+Shift+H')],
  ['the AI settings dialog', (page) => page.keyboard.press('Control+Shift+I')],
];

describe('keys behind an open dialog', () => {
  it.each(DIALOGS)('leave the map and its tab behind %s as they were', async (_, open) => {
    const { page } = await session.start();
    // An edit to undo, and a selected topic for the keys to act on.
    await topic(page, 'Operations').click();
    await page.keyboard.press('Tab');
    await page.keyboard.type('Seed');
    await page.keyboard.press('Enter');
    await expect.poll(() => selectedTexts(page)).toEqual(['Seed']);
    const before = await outlineTree(page);

    await open(page);
    const dialog = page.locator('.qv-modal').first();
    await dialog.waitFor();
    // The tab keys leave the tab the dialog shows alone.
    const shown = await dialog.textContent();
    for (const key of ['Control+Alt+t', 'Control+Alt+w']) await page.keyboard.press(key);
    await afterDrawing(page);
    expect([await tabCount(page), await dialog.textContent(), await focusInDialog(page)]).toEqual([
      1,
      shown,
      true,
    ]);
    await page.keyboard.type('Suggest hotels');
    for (const key of ['F2', 'Delete', 'Backspace', 'Enter', 'Control+z', 'Tab'])
      await page.keyboard.press(key);
    expect(await editing(page)).toBe(0);
    // Tab goes round the dialog's own controls and never reaches the page behind it.
    for (const key of [...Array<string>(12).fill('Tab'), ...Array<string>(4).fill('Shift+Tab')]) {
      await page.keyboard.press(key);
      expect(await focusInDialog(page)).toBe(true);
    }
    await page.keyboard.press('Escape');
    await expect.poll(() => page.locator('.qv-modal').count()).toBe(0);
    expect(await outlineTree(page)).toEqual(before);
  });

  it('the assistant takes the focus to its first control, whose own keys still work', async () => {
    const { page } = await session.start();
    await topic(page, 'Operations').click();
    await page.keyboard.press('Control+j');
    const goToSettings = page.getByRole('button', { name: 'Go to AI Settings' });
    await expect.poll(() => goToSettings.evaluate((el) => el === document.activeElement)).toBe(true);
    await page.keyboard.press('Enter');
    await page.locator('.qv-ai-settings').waitFor();
    expect(await page.locator('.qv-ai-popover').count()).toBe(0);
  });
});

describe("Tab in a topic's field", () => {
  it('stores the text and adds a child, or with Shift a parent, as the key does on the map', async () => {
    const { page } = await session.start();
    await page.getByRole('button', { name: 'New', exact: true }).click();
    await expect.poll(() => editing(page)).toBe(1);
    for (const text of ['Trip', 'Flights', 'Osaka']) {
      await page.keyboard.type(text);
      await page.keyboard.press(text === 'Osaka' ? 'Enter' : 'Tab');
    }
    await expect.poll(() => outlineTree(page)).toEqual(['Trip', '  Flights', '    Osaka']);
    expect(await editing(page)).toBe(0);

    await page.keyboard.press('F2');
    await page.keyboard.type('Kyoto');
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.type('Kansai');
    await page.keyboard.press('Enter');
    await expect.poll(() => outlineTree(page)).toEqual(['Trip', '  Flights', '    Kansai', '      Kyoto']);

    // On the main root Shift+Tab only stores the text; a Tab that an input method composes is its own.
    await topic(page, 'Trip').dblclick();
    await page.keyboard.type('Japan');
    await page.keyboard.press('Shift+Tab');
    await expect.poll(() => editing(page)).toBe(0);
    await topic(page, 'Japan').dblclick();
    await page.locator('.qv-node.is-editing .qv-node__text').dispatchEvent('keydown', {
      key: 'Tab',
      isComposing: true,
    });
    expect(await editing(page)).toBe(1);
    await page.keyboard.press('Escape');
    expect(await outlineTree(page)).toEqual(['Japan', '  Flights', '    Kansai', '      Kyoto']);
  });
});

describe('arrow navigation', () => {
  it('moves the selection to the nearest topic in the pressed direction, adding with Shift', async () => {
    const { page } = await session.start();
    const root = topic(page, 'My Mind Map');
    await root.click();
    const rootCentre = await centreOf(root);

    await page.keyboard.press('ArrowRight');
    await expect.poll(async () => (await selectedTexts(page))[0]).not.toBe('My Mind Map');
    const [right] = await selectedTexts(page);
    expect((await centreOf(topic(page, right))).x).toBeGreaterThan(rootCentre.x);

    await page.keyboard.press('ArrowLeft');
    await expect.poll(() => selectedTexts(page)).toEqual(['My Mind Map']);

    await page.keyboard.press('ArrowLeft');
    await expect.poll(async () => (await selectedTexts(page))[0]).not.toBe('My Mind Map');
    const [left] = await selectedTexts(page);
    expect((await centreOf(topic(page, left))).x).toBeLessThan(rootCentre.x);

    await page.keyboard.press('Shift+ArrowDown');
    await expect.poll(async () => (await selectedTexts(page)).length).toBe(2);

    // Nothing further up from the topmost topic: the selection stays.
    await topic(page, 'Product Planning').click();
    for (let i = 0; i < 12; i++) await page.keyboard.press('ArrowUp');
    const top = await selectedTexts(page);
    await page.keyboard.press('ArrowUp');
    expect(await selectedTexts(page)).toEqual(top);
  });
});

const tabDirty = (page: Page) =>
  page.locator('.qv-tab.is-active').evaluate((tab) => tab.classList.contains('is-dirty'));

describe('what the keys must not lose', () => {
  it('marks the tab unsaved when an undo after a save brings a branch back, so closing it asks', async () => {
    const opened = await session.start();
    const { page } = opened;
    await topic(page, 'Operations').click();
    await page.keyboard.press('Delete');
    await expect.poll(() => topic(page, 'Operations').count()).toBe(0);
    await Promise.all([page.waitForEvent('download'), page.keyboard.press('Control+s')]);
    await expect.poll(() => tabDirty(page)).toBe(false);

    await page.keyboard.press('Control+z');
    await expect.poll(() => topic(page, 'Operations').count()).toBe(1);
    expect(await tabDirty(page)).toBe(true);
    // The question is declined: the tab and its branch stay.
    await page.keyboard.press('Control+Alt+w');
    await expect
      .poll(() => opened.dialogs.map((d) => d.message))
      .toEqual(['This tab has unsaved changes. Close anyway?']);
    expect(await topic(page, 'Operations').count()).toBe(1);
  });

  it.each([
    ['Tab', (page: Page) => page.keyboard.press('Tab')],
    ['its add button', (page: Page) => topic(page, 'Product Planning').locator('.qv-node__add').click()],
  ])('expands a collapsed topic for a child added by %s, and one undo collapses it again', async (_, add) => {
    const { page } = await session.start();
    const before = await boxCount(page);
    await topic(page, 'Product Planning').click();
    await page.keyboard.press('Control+.');
    await expect.poll(() => boxCount(page)).toBe(before - 7);

    await add(page);
    await expect.poll(() => editing(page)).toBe(1);
    await page.keyboard.type('Typed into the child');
    await page.keyboard.press('Enter');
    await expect.poll(() => selectedTexts(page)).toEqual(['Typed into the child']);
    expect(await boxCount(page)).toBe(before + 1);

    await page.keyboard.press('Control+z'); // the text
    await page.keyboard.press('Control+z'); // the child and the expansion
    await expect.poll(() => boxCount(page)).toBe(before - 7);
  });
});

const focusIn = (page: Page, selector: string) =>
  page.evaluate((within) => document.activeElement?.closest(within) !== null, selector);

describe('keys in the note popover and the link editor', () => {
  it('go round the note popover, act on nothing behind it, and Escape from "Done" closes it unwritten', async () => {
    const { page } = await session.start();
    await topic(page, 'Operations').click();
    const boxes = await boxCount(page);
    await page.keyboard.press('Control+Shift+M');
    const area = page.locator('.qv-note-popover__textarea');
    await expect.poll(() => focusIn(page, '.qv-note-popover')).toBe(true);
    await page.keyboard.type('a draft');
    for (const key of [...Array<string>(5).fill('Tab'), ...Array<string>(3).fill('Shift+Tab')]) {
      await page.keyboard.press(key);
      expect(await focusIn(page, '.qv-note-popover')).toBe(true);
    }
    await page.getByRole('button', { name: 'Done' }).focus();
    for (const key of ['Delete', 'Control+z', 'F2']) await page.keyboard.press(key);
    await afterDrawing(page);
    expect([await boxCount(page), await editing(page)]).toEqual([boxes, 0]);

    await page.keyboard.press('Escape');
    await expect.poll(() => page.locator('.qv-note-popover').count()).toBe(0);
    expect(await selectedTexts(page)).toEqual(['Operations']);
    await page.keyboard.press('Control+Shift+M');
    expect(await area.inputValue()).toBe('');
  });

  it('go round the link editor, act on nothing behind it, and Escape from "Insert" closes it unwritten', async () => {
    const { page } = await session.start();
    const boxes = await boxCount(page);
    await topic(page, 'Operations').click();
    await page.keyboard.press('F2');
    await page.keyboard.press('Control+a');
    await page.keyboard.press('Control+k');
    await expect.poll(() => focusIn(page, '.qv-link-editor')).toBe(true);
    await page.keyboard.type('example.test');
    for (const key of [...Array<string>(7).fill('Tab'), ...Array<string>(4).fill('Shift+Tab')]) {
      await page.keyboard.press(key);
      expect(await focusIn(page, '.qv-link-editor')).toBe(true);
    }
    await page.getByRole('button', { name: 'Insert' }).focus();
    await page.keyboard.press('Escape');
    await expect.poll(() => page.locator('.qv-link-editor').count()).toBe(0);
    await afterDrawing(page);
    expect([await boxCount(page), await page.locator('.qv-node a[data-link]').count()]).toEqual([boxes, 0]);
    expect(await topic(page, 'Operations').count()).toBe(1);
  });
});

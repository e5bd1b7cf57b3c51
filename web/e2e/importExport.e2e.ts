// Imports through the Open menu and exports through the document flows, in the browser.
import { readFile } from 'node:fs/promises';
import { fileURLToPath } from 'node:url';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { launchBrowser, openEditor } from './browser';
import { topic } from './editorPage';

let browser: Browser;
beforeAll(async () => {
  browser = await launchBrowser();
});
afterAll(async () => {
  await browser?.close();
});

const fixture = (name: string) => fileURLToPath(new URL(`../io/fixtures/${name}`, import.meta.url));

async function editor() {
  const opened = await openEditor(browser, { storage: { 'qv_plan:locale:v1': 'en' } });
  await opened.page.waitForSelector('.qv-tab');
  return opened;
}

async function importThroughMenu(page: Page, entry: string, name: string, buffer: Buffer): Promise<void> {
  await page.getByRole('button', { name: /^Open/ }).click();
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.getByText(entry).click()]);
  await chooser.setFiles({ name, mimeType: 'application/octet-stream', buffer });
}

async function exportThroughPalette(page: Page, title: string): Promise<{ name: string; bytes: Buffer }> {
  await page.locator('.qv-viewport').click({ position: { x: 5, y: 5 } });
  await page.keyboard.press('Control+k');
  await page.locator('.qv-palette__input').fill(title);
  const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Enter')]);
  return { name: download.suggestedFilename(), bytes: await readFile((await download.path())!) };
}

const tabTitles = (page: Page) =>
  page.locator('.qv-tab').evaluateAll((tabs) => tabs.map((tab) => tab.getAttribute('title')));

describe('import and export in the browser', () => {
  it.each([
    [
      'Import Markdown…',
      'plan.md',
      Buffer.from('# Plan\n- Goals\n  - Ship\n- Risks'),
      'Plan',
      ['Goals', 'Ship'],
    ],
    ['Import OPML…', 'regions.opml', null, 'states.opml', ['United States', 'Kansas']],
    ['Import XMind…', 'modern.xmind', null, null, []],
  ] as const)('%s opens the file as a new tab', async (entry, name, inline, title, topics) => {
    const { page, consoleErrors } = await editor();
    const buffer =
      inline ?? (await readFile(fixture(name === 'regions.opml' ? 'regions-2.0.opml' : `xmind/${name}`)));
    await importThroughMenu(page, entry, name, buffer);
    await expect.poll(async () => (await tabTitles(page)).length).toBe(2);
    if (title) expect((await tabTitles(page))[1]).toBe(title);
    for (const text of topics) await expect.poll(() => topic(page, text).count()).toBeGreaterThan(0);
    expect(consoleErrors).toEqual([]);
  });

  // Nine levels of ten entities each: the engine's parser would expand them for minutes.
  const entityBomb = [
    '<?xml version="1.0"?><!DOCTYPE opml [<!ENTITY l0 "lol">',
    ...Array.from({ length: 9 }, (_, i) => `<!ENTITY l${i + 1} "${`&l${i};`.repeat(10)}">`),
    ']><opml version="2.0"><head/><body><outline text="&l9;"/></body></opml>',
  ].join('');
  it.each([
    ['not OPML', '<opml><body><outline'],
    ['an entity bomb', entityBomb],
  ])('a file that is %s is refused with the import message and changes nothing', async (_name, text) => {
    const { page, dialogs } = await editor();
    await importThroughMenu(page, 'Import OPML…', 'bad.opml', Buffer.from(text));
    await expect.poll(() => dialogs.length).toBe(1);
    expect(dialogs[0].message).toMatch(/^OPML import failed: /);
    expect(await tabTitles(page)).toHaveLength(1);
  });

  it.each([
    ['Export Markdown', 'md', (b: Buffer) => b.toString('utf8').startsWith('# ')],
    ['Export OPML', 'opml', (b: Buffer) => b.toString('utf8').startsWith('<?xml version="1.0"')],
    ['Export SVG', 'svg', (b: Buffer) => b.toString('utf8').includes('<svg')],
    ['Export PNG', 'png', (b: Buffer) => b.subarray(1, 4).toString('latin1') === 'PNG'],
    ['Export PDF', 'pdf', (b: Buffer) => b.subarray(0, 5).toString('latin1') === '%PDF-'],
  ] as const)("the palette's %s writes the map as a download", async (title, extension, looksRight) => {
    const { page, consoleErrors } = await editor();
    const { name, bytes } = await exportThroughPalette(page, title);
    expect(name.endsWith(`.${extension}`)).toBe(true);
    expect(looksRight(bytes)).toBe(true);
    expect(consoleErrors).toEqual([]);
  });
});

// Opening documents through the browser's file chooser and saving them through a download.
import { readFile } from 'node:fs/promises';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { launchBrowser, openEditor, type OpenPageOptions } from './browser';

let browser: Browser;
beforeAll(async () => {
  browser = await launchBrowser();
});
afterAll(async () => {
  await browser?.close();
});

const CLOSE_PROMPT = 'This tab has unsaved changes. Close anyway?';

async function editor(options: OpenPageOptions = {}) {
  const opened = await openEditor(browser, { storage: { 'qv_plan:locale:v1': 'en' }, ...options });
  await opened.page.waitForSelector('.qv-tab');
  return opened;
}

async function saveThroughDownload(page: Page): Promise<{ name: string; bytes: Buffer }> {
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.getByRole('button', { name: 'Save' }).click(),
  ]);
  return { name: download.suggestedFilename(), bytes: await readFile((await download.path())!) };
}

async function openThroughChooser(page: Page, name: string, content: Buffer | string): Promise<void> {
  await page.getByRole('button', { name: /^Open/ }).click();
  const [chooser] = await Promise.all([
    page.waitForEvent('filechooser'),
    page.getByText('Open from disk…').click(),
  ]);
  expect(chooser.isMultiple()).toBe(false);
  await chooser.setFiles({ name, mimeType: 'application/json', buffer: Buffer.from(content) });
}

const tabTitles = (page: Page) =>
  page.locator('.qv-tab').evaluateAll((tabs) => tabs.map((tab) => tab.getAttribute('title')));

async function renameActiveTab(page: Page, title: string): Promise<void> {
  await page.locator('.qv-tab.is-active').dblclick();
  await page.locator('.qv-tab__edit').fill(title);
  await page.keyboard.press('Enter');
}

function documentJson(id: string, title: string, version = 1): string {
  const node = {
    id: 'n_root000001',
    parentId: null,
    text: title,
    children: [],
    meta: { createdAt: 1, updatedAt: 1 },
  };
  return JSON.stringify(
    {
      version,
      id,
      title,
      rootId: node.id,
      nodes: { [node.id]: node },
      connectors: [],
      layout: { mode: 'map' },
      theme: { preset: 'light' },
      meta: { createdAt: 1, updatedAt: 1, appVersion: '0.1.0' },
    },
    null,
    2,
  );
}

describe('files in the browser', () => {
  it('saves the document as a download named after its title, and the saved file opens byte for byte', async () => {
    const { page, consoleErrors, context } = await editor();
    await renameActiveTab(page, 'Q3/Q4 plan');
    await expect.poll(() => page.locator('.qv-tab.is-dirty').count()).toBe(1);

    const first = await saveThroughDownload(page);
    expect(first.name).toBe('Q3_Q4 plan.qvplan');
    const saved = JSON.parse(first.bytes.toString('utf8'));
    expect(saved.title).toBe('Q3/Q4 plan');
    expect(first.bytes.toString('utf8')).toBe(JSON.stringify(saved, null, 2));
    expect(await page.locator('.qv-tab.is-dirty').count()).toBe(0);

    await openThroughChooser(page, first.name, first.bytes);
    await expect.poll(() => tabTitles(page)).toEqual(['Q3/Q4 plan']);
    const again = await saveThroughDownload(page);
    expect(again.bytes.equals(first.bytes)).toBe(true);
    expect(consoleErrors).toEqual([]);
    await context.close();
  });

  it('opens another document in a new tab and refuses files that are not documents, saying why', async () => {
    const { page, dialogs, context } = await editor();
    await openThroughChooser(page, 'broken.qvplan', 'this is not JSON');
    await openThroughChooser(page, 'future.qvplan', documentJson('d_future', 'Future', 2));
    await expect.poll(() => dialogs.length).toBe(2);
    expect(dialogs[0].message).toMatch(/^Failed to open: .*JSON/);
    expect(dialogs[1].message).toBe('Failed to open: Unsupported document version');
    expect(await page.locator('.qv-tab').count()).toBe(1);

    await openThroughChooser(page, 'roadmap.qvplan', documentJson('d_roadmap', 'Roadmap'));
    await expect.poll(() => page.locator('.qv-tab.is-active').getAttribute('title')).toBe('Roadmap');
    expect(await page.locator('.qv-topbar__title').textContent()).toBe('Roadmap');
    expect(await page.locator('.qv-tab').count()).toBe(2);
    await context.close();
  });

  it('opens two files without an id or a title in two tabs, and saves such a document as "mind.qvplan"', async () => {
    const { page, consoleErrors, dialogs, context } = await editor();
    for (const text of ['First', 'Second']) {
      const bare = JSON.parse(documentJson('unused', text));
      delete bare.id;
      delete bare.title;
      await openThroughChooser(page, `${text}.qvplan`, JSON.stringify(bare));
      await expect.poll(() => page.locator('.qv-node__text').first().textContent()).toBe(text);
    }
    expect(await page.locator('.qv-tab').count()).toBe(3);

    const saved = await saveThroughDownload(page);
    expect(saved.name).toBe('mind.qvplan');
    const doc = JSON.parse(saved.bytes.toString('utf8'));
    expect(doc.id).toMatch(/^doc_/);
    expect(doc.nodes[doc.rootId].text).toBe('Second');
    await page.locator('.qv-tab').nth(1).click();
    await expect.poll(() => page.locator('.qv-node__text').first().textContent()).toBe('First');
    expect(dialogs).toEqual([]);
    expect(consoleErrors).toEqual([]);
    await context.close();
  });

  it('asks before closing a dirty tab; Cancel keeps it, a clean tab closes at once', async () => {
    const { page, dialogs, context } = await editor({ answerDialogs: 'dismiss' });
    await renameActiveTab(page, 'Dirty');
    await page.getByRole('button', { name: 'New', exact: true }).click();
    await expect.poll(() => page.locator('.qv-tab').count()).toBe(2);

    // A middle press on the dirty inactive tab asks and does not switch to it.
    await page.locator('.qv-tab', { hasText: 'Dirty' }).click({ button: 'middle' });
    await expect.poll(() => dialogs.map((d) => d.message)).toEqual([CLOSE_PROMPT]);
    expect(await page.locator('.qv-tab.is-active').getAttribute('title')).not.toBe('Dirty');
    expect(await page.locator('.qv-tab').count()).toBe(2);

    await page.locator('.qv-tab.is-active .qv-tab__close').click();
    await expect.poll(() => page.locator('.qv-tab').count()).toBe(1);
    expect(dialogs).toHaveLength(1);
    await context.close();
  });

  it('asks before a sample replaces a dirty tab, and keeps the work on Cancel', async () => {
    const { page, dialogs, context } = await editor({ answerDialogs: 'dismiss' });
    await renameActiveTab(page, 'Work');
    await page.locator('summary', { hasText: 'Samples' }).click();
    await page.getByRole('button', { name: 'Stress 200', exact: true }).click();
    await expect.poll(() => dialogs.map((d) => d.message)).toEqual([CLOSE_PROMPT]);
    expect(await page.locator('.qv-topbar__title').textContent()).toBe('Work');
    expect(await page.locator('.qv-tab.is-dirty').count()).toBe(1);
    await context.close();
  });
});

// Two maps whose topics share their ids, as copies of one file do: a press on the other tab switches at once,
// so what a field holds must be stored before, and in its own map.
describe('a field typed in when another tab is pressed', () => {
  const cases = [
    {
      name: "a topic's own field",
      open: (page: Page) => page.locator('.qv-node.is-root .qv-node__text').dblclick(),
    },
    {
      name: "the outline's rename field",
      open: async (page: Page) => {
        await page.locator('.qv-outline__row[title="Twin One"]').click();
        await page.keyboard.press('F2');
        await page.locator('.qv-outline__edit').waitFor();
        await page.keyboard.press('Control+A');
      },
    },
  ];
  for (const { name, open } of cases) {
    it(`keeps what ${name} holds in its own map`, async () => {
      const { page, context } = await editor();
      await openThroughChooser(page, 'one.qvplan', documentJson('d_twin_one', 'Twin One'));
      await openThroughChooser(page, 'two.qvplan', documentJson('d_twin_two', 'Twin Two'));
      await expect.poll(() => page.locator('.qv-tab').count()).toBe(3);
      const [one, two] = [page.locator('.qv-tab').nth(1), page.locator('.qv-tab').nth(2)];
      await one.click();
      await expect.poll(() => page.locator('.qv-node.is-root').textContent()).toBe('Twin One');
      await open(page);
      await page.keyboard.type('Typed in one');
      await two.click();
      await expect.poll(() => page.locator('.qv-topbar__title').textContent()).toBe('Twin Two');
      expect(await page.locator('.qv-node.is-root .qv-node__text').textContent()).toBe('Twin Two');
      expect(await two.evaluate((tab) => tab.classList.contains('is-dirty'))).toBe(false);
      await one.click();
      await expect
        .poll(() => page.locator('.qv-node.is-root .qv-node__text').textContent())
        .toBe('Typed in one');
      expect(await one.evaluate((tab) => tab.classList.contains('is-dirty'))).toBe(true);
      await context.close();
    });
  }
});

describe('the frame around the canvas', () => {
  it('shows the counts and opens the shortcut help, which Escape closes', async () => {
    const { page, context } = await editor();
    const status = page.locator('.qv-statusbar');
    await expect.poll(() => status.textContent()).toMatch(/^Nodes 43Rendered 43Zoom \d+%Selected 1/);
    await page.getByRole('button', { name: 'Keyboard shortcuts' }).click();
    const help = page.getByRole('dialog', { name: 'Keyboard Shortcuts' });
    expect(await help.locator('.qv-shortcuts__row').count()).toBe(37);
    await page.keyboard.press('Escape');
    await expect.poll(() => help.count()).toBe(0);
    expect(await status.textContent()).toContain('Selected 1');
    await context.close();
  });
});

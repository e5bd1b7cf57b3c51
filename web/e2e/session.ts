// One browser per test file, one fresh page per test, and no console error allowed in any of them.
import { afterAll, afterEach, beforeAll, expect } from 'vitest';
import type { Browser } from 'playwright-core';
import { launchBrowser, openEditor, type OpenedPage, type OpenPageOptions } from './browser';
import { waitForMap } from './editorPage';

export interface EditorSession {
  /** Opens the editor and waits until its map is drawn. */
  start(options?: OpenPageOptions): Promise<OpenedPage>;
  browser(): Browser;
}

export function editorSession(): EditorSession {
  let browser: Browser | undefined;
  let opened: OpenedPage | undefined;
  beforeAll(async () => {
    browser = await launchBrowser();
  });
  afterAll(async () => {
    await browser?.close();
  });
  afterEach(async () => {
    if (!opened) return;
    const { consoleErrors, context } = opened;
    opened = undefined;
    await context.close();
    expect(consoleErrors).toEqual([]);
  });
  return {
    async start(options) {
      if (!browser) throw new Error('the browser is not running');
      opened = await openEditor(browser, options);
      await waitForMap(opened.page);
      return opened;
    },
    browser() {
      if (!browser) throw new Error('the browser is not running');
      return browser;
    },
  };
}

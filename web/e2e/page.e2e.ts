import { afterAll, beforeAll, expect, it } from 'vitest';
import type { Browser } from 'playwright-core';
import { launchBrowser, openEditor } from './browser';
let browser: Browser;
beforeAll(async () => {
  browser = await launchBrowser();
});
afterAll(async () => {
  await browser?.close();
});
it('loads', async () => {
  const { page, consoleErrors } = await openEditor(browser);
  await page.waitForSelector('#root');
  await page.screenshot({ path: '/tmp/sorvia-page.png' });
  expect(consoleErrors).toEqual([]);
});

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
  for (const scheme of ['light', 'dark'] as const) {
    const { page, consoleErrors } = await openEditor(browser, { colorScheme: scheme });
    await page.waitForSelector('.qv-node');
    await page.waitForTimeout(300);
    await page.screenshot({ path: `/tmp/sorvia-${scheme}.png` });
    expect(consoleErrors).toEqual([]);
  }
});

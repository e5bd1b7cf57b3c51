// The page probes of inPage.mjs for a benchmark that holds a Playwright page rather than a round driver:
// one set of probes for every benchmark, so a change of what counts as drawn or settled reaches them all.
import type { Page } from 'playwright-core';
import { installChangeProbe, waitSettled } from './inPage.mjs';
import { SETTLE_TIMEOUT_MS } from './rounds.mjs';

export { median, quantile } from './rounds.mjs';

/**
 * Stamps the time just after the frame that drew the latest change of the page, leaving out the
 * performance overlay, whose numbers change on their own.
 */
export async function installPaintProbe(page: Page): Promise<void> {
  await page.evaluate(installChangeProbe, '.qv-hud');
}

/** Waits until nothing has changed for `quietMs` and returns the time of the last drawn change. */
export async function waitForQuiet(
  page: Page,
  quietMs = 600,
  timeoutMs = SETTLE_TIMEOUT_MS,
): Promise<number> {
  const settled = await page.evaluate(waitSettled, {
    ready: { boxClass: 'qv-node', atLeast: 0 },
    quietMs,
    timeoutMs,
  });
  return settled.settledAt;
}

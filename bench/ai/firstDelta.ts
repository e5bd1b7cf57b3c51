// From the first streamed byte of an assistant reply to the first drawn delta, in Chromium. The page's
// fetch is wrapped so a second branch of the same body stamps each chunk's arrival; on the first chunk
// that branch also writes it into a bare text node (the reference: the least a page can do with it).
// Ours is the popover's status line showing the reply. Each side counts to the frame after its change.
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium, type Page } from 'playwright-core';
import { deltaEvent, DONE_EVENT, finishEvent } from '../../web/ai/testing/sse';
import { startAiTestServer } from '../../web/ai/testing/aiTestServer';
import { createTestCertificate } from '../../web/ai/testing/testCertificate';
import { serveDirectory } from '../../web/e2e/staticServer';

export interface FirstDeltaSample {
  /** Arrival to the status line's change, and to the frame after it. */
  oursCommit: number;
  oursFrame: number;
  /** Arrival to the bare node's change, and to the frame after it. */
  refCommit: number;
  refFrame: number;
}

interface Probe {
  arrival: number;
  refCommit: number;
  refFrame: number;
  oursCommit: number;
  oursFrame: number;
}

/** Installed before the page's scripts: the arrival stamps and the reference node. */
function installProbe(): void {
  const probe: Partial<Probe> = {};
  const w = window as unknown as { aiProbe: Partial<Probe>; resetAiProbe(): void };
  w.aiProbe = probe;
  w.resetAiProbe = () => {
    for (const key of Object.keys(probe)) delete probe[key as keyof Probe];
  };
  const bare = document.createElement('div');
  bare.style.cssText = 'position:fixed;left:0;bottom:0;font:10px monospace;pointer-events:none';
  const original = window.fetch.bind(window);
  window.fetch = async (input, init) => {
    const response = await original(input, init);
    if (
      !String(input instanceof Request ? input.url : input).includes('/chat/completions') ||
      !response.body
    ) {
      return response;
    }
    const [page, side] = response.body.tee();
    void (async () => {
      const reader = side.getReader();
      const decoder = new TextDecoder();
      for (;;) {
        const { done, value } = await reader.read();
        if (done) return;
        if (probe.arrival === undefined) {
          probe.arrival = performance.now();
          if (!bare.isConnected) document.body.append(bare);
          bare.textContent = decoder.decode(value, { stream: true }).slice(0, 60);
          probe.refCommit = performance.now();
          requestAnimationFrame(() => (probe.refFrame = performance.now()));
        }
      }
    })();
    return new Response(page, {
      status: response.status,
      statusText: response.statusText,
      headers: response.headers,
    });
  };
  new MutationObserver(() => {
    const line = document.querySelector('.qv-ai-popover__status');
    if (probe.oursCommit !== undefined || probe.arrival === undefined || !line?.textContent?.includes('…'))
      return;
    if (!/Generating/.test(line.textContent)) return;
    probe.oursCommit = performance.now();
    requestAnimationFrame(() => (probe.oursFrame = performance.now()));
  }).observe(document, { subtree: true, childList: true, characterData: true });
}

const KEY = 'sk-bench-first-delta';

async function configure(page: Page, endpoint: string): Promise<void> {
  await page.keyboard.press('Control+Shift+I');
  await page.locator('.qv-ai-settings__add').click();
  await page.locator('#qv-ai-endpoint').fill(endpoint);
  await page.locator('#qv-ai-key').fill(KEY);
  await page.keyboard.press('Control+Shift+I');
  await page.locator('.qv-ai-settings').waitFor({ state: 'detached' });
}

/** Runs the expansion `rounds` times on one page and returns each round's figures. */
export async function measureFirstDelta(distDir: string, rounds: number): Promise<FirstDeltaSample[]> {
  const folder = await mkdtemp(join(tmpdir(), 'sorvia-ai-bench-'));
  // The page's policy admits https on the default port only; 127.0.0.3 keeps clear of the tests' services.
  const host = '127.0.0.3';
  const certificate = await createTestCertificate(folder, [host]);
  // The idle page gets the first delta alone, then the rest of a short list.
  const pieces = ['["话题一", "话', '题二", "话题三"]'];
  const server = await startAiTestServer({
    tls: certificate,
    host,
    port: 443,
    scenarios: {
      first: {
        steps: [
          { pause: 150 },
          { send: deltaEvent(pieces[0]) },
          { pause: 60 },
          { send: deltaEvent(pieces[1]) + deltaEvent(pieces[2]) + finishEvent('stop') + DONE_EVENT },
        ],
      },
    },
  });
  const site = await serveDirectory(distDir);
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--ignore-certificate-errors'],
  });
  try {
    const context = await browser.newContext({
      viewport: { width: 1280, height: 800 },
      reducedMotion: 'reduce',
    });
    await context.addInitScript(installProbe);
    const page = await context.newPage();
    await page.goto(site.url);
    await page.locator('.qv-canvas .qv-node').first().waitFor();
    await configure(page, server.endpoint('first'));
    const samples: FirstDeltaSample[] = [];
    for (let i = 0; i < rounds; i += 1) {
      await page.evaluate(() => (window as unknown as { resetAiProbe(): void }).resetAiProbe());
      await page.locator('.qv-node.is-root').click();
      await page.keyboard.press('Control+j');
      await page.locator('.qv-ai-popover__action').first().click();
      await page.locator('.qv-ai-popover__status.is-done').waitFor();
      const probe = await page.evaluate(() => (window as unknown as { aiProbe: Probe }).aiProbe);
      samples.push({
        oursCommit: probe.oursCommit - probe.arrival,
        oursFrame: probe.oursFrame - probe.arrival,
        refCommit: probe.refCommit - probe.arrival,
        refFrame: probe.refFrame - probe.arrival,
      });
      await page.keyboard.press('Escape');
      await page.keyboard.press('Control+z');
    }
    return samples;
  } finally {
    await browser.close();
    await site.close();
    await server.close();
    await rm(folder, { recursive: true, force: true });
  }
}

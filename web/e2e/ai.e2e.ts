// The assistant in Chromium against the loopback chat service. The page's policy lets it reach https on
// the default port only, so the service listens on 443 and speaks TLS with a throwaway certificate that
// only this test browser accepts.
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium, type Browser, type Page } from 'playwright-core';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { streamOf } from '../ai/testing/aiScenarios';
import { startAiTestServer, type AiTestServer } from '../ai/testing/aiTestServer';
import { createTestCertificate } from '../ai/testing/testCertificate';
import { CHROMIUM_PATH, openEditor, type OpenedPage, type OpenPageOptions } from './browser';
import { waitForMap } from './editorPage';

const KEY = 'sk-e2e-LEAK-5f3a9c71';

const SCENARIOS = {
  topics: streamOf(['["Alpha', '", "Be', 'ta", "Gam', 'ma"]']),
  one: streamOf(['- Only ', 'child']),
  summary: streamOf(['"A short', ' summary"']),
  formal: streamOf(['A formal', ' wording']),
  'markup-topics': streamOf(['["<img src=x onerror=alert(1)>", "[x](javascript:alert(2))"]']),
};

let folder = '';
let server: AiTestServer;
let browser: Browser;
let opened: OpenedPage | undefined;
const consoleLines: string[] = [];

beforeAll(async () => {
  folder = await mkdtemp(join(tmpdir(), 'sorvia-ai-e2e-'));
  const certificate = await createTestCertificate(folder);
  server = await startAiTestServer({ tls: certificate, scenarios: SCENARIOS, port: 443 });
  browser = await chromium.launch({
    executablePath: CHROMIUM_PATH,
    headless: true,
    // The test browser alone trusts the test's certificate; the page's policy is the shipped one.
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--ignore-certificate-errors'],
  });
});

afterAll(async () => {
  await browser?.close();
  await server?.close();
  await rm(folder, { recursive: true, force: true });
});

// The browser's own reports of a refused connection or an error status, which the page cannot silence.
const BROWSER_NETWORK_REPORTS = [/Content Security Policy/, /Failed to load resource: the server responded/];

afterEach(async () => {
  if (!opened) return;
  const { consoleErrors, context } = opened;
  opened = undefined;
  await context.close();
  expect(consoleErrors.filter((line) => !BROWSER_NETWORK_REPORTS.some((r) => r.test(line)))).toEqual([]);
});

async function start(options: OpenPageOptions = {}): Promise<Page> {
  opened = await openEditor(browser, options);
  consoleLines.length = 0;
  opened.page.on('console', (msg) => consoleLines.push(msg.text()));
  await waitForMap(opened.page);
  return opened.page;
}

/** Adds a provider through the dialog, opened by its key, and closes it again with its button. */
async function configure(page: Page, endpoint: string): Promise<void> {
  await page.keyboard.press('Control+Shift+I');
  const dialog = page.locator('.qv-ai-settings');
  await dialog.locator('.qv-ai-settings__add').click();
  await dialog.locator('#qv-ai-endpoint').fill(endpoint);
  await dialog.locator('#qv-ai-key').fill(KEY);
  await expect
    .poll(() => dialog.locator('.qv-ai-settings__status').getAttribute('class'))
    .toContain('is-ready');
  await dialog.locator('.qv-settings__close').first().click();
  await dialog.waitFor({ state: 'detached' });
}

async function openAssistantOn(page: Page, selector = '.qv-node.is-root'): Promise<void> {
  await page.locator(selector).first().click();
  await page.keyboard.press('Control+j');
  await page.locator('.qv-ai-popover').waitFor();
}

const status = (page: Page) => page.locator('.qv-ai-popover__status');
const topicTexts = (page: Page) => page.locator('.qv-node__text').allInnerTexts();

describe('the assistant in the browser', () => {
  it('opens from its keys and the top bar, and only for exactly one topic', async () => {
    const page = await start();
    await page.keyboard.press('Control+a');
    await page.keyboard.press('Control+j');
    await page.waitForTimeout(100);
    expect(await page.locator('.qv-ai-popover').count()).toBe(0);
    await openAssistantOn(page);
    await expect.poll(() => page.locator('.qv-ai-popover__not-ready').count()).toBe(1);
    await page.locator('.qv-ai-popover__not-ready button').click();
    await page.locator('.qv-ai-settings').waitFor();
    expect(await page.locator('.qv-ai-popover').count()).toBe(0);
    await page.keyboard.press('Control+Shift+I');
    await page.locator('.qv-ai-settings').waitFor({ state: 'detached' });
    await page.getByRole('button', { name: /AI settings/ }).click();
    await page.locator('.qv-ai-settings').waitFor();
  });

  it('keeps the provider record without its key and streams an expansion in as new topics', async () => {
    const page = await start({ reducedMotion: 'no-preference' });
    await configure(page, server.endpoint('topics'));
    const stored = await page.evaluate(() => localStorage.getItem('qv_plan:ai:v1') ?? '');
    expect(stored).toContain(server.endpoint('topics'));
    expect(stored).not.toContain(KEY);

    await openAssistantOn(page);
    // The added topics fade in one after another: their delays are there only while they enter.
    await page.evaluate(() => {
      const seen: string[] = [];
      (window as unknown as { enterDelays: string[] }).enterDelays = seen;
      new MutationObserver((records) => {
        for (const record of records)
          for (const node of Array.from(record.addedNodes))
            if (node instanceof HTMLElement && node.matches('.qv-node')) seen.push(node.style.animationDelay);
      }).observe(document.querySelector('.qv-canvas') ?? document.body, { childList: true, subtree: true });
    });
    await page.locator('.qv-ai-popover__action').first().click();
    await expect.poll(() => status(page).innerText()).toContain('Added 3 child nodes');
    expect(await topicTexts(page)).toEqual(expect.arrayContaining(['Alpha', 'Beta', 'Gamma']));
    const delays = await page.evaluate(() => (window as unknown as { enterDelays: string[] }).enterDelays);
    expect(delays.filter(Boolean).sort()).toEqual(['160ms', '80ms']);
    const [request] = server.requests.filter((r) => r.scenario === 'topics');
    expect(request?.headers.authorization).toBe(`Bearer ${KEY}`);
    expect(JSON.parse(request?.body ?? '{}')).toMatchObject({ stream: true, temperature: 0.7 });

    // The whole expansion is one step back.
    await page.locator('.qv-ai-popover__footer button').click();
    await page.keyboard.press('Control+z');
    await expect.poll(() => topicTexts(page)).not.toContain('Alpha');
  });

  it('generates from an instruction, summarises and rewrites the chosen topic', async () => {
    const page = await start();
    await configure(page, server.endpoint('one'));
    await openAssistantOn(page);
    await page.locator('.qv-ai-popover__action').nth(1).click();
    const field = page.locator('.qv-ai-popover__generate input');
    await field.fill('one idea');
    await field.press('Enter');
    await expect.poll(() => status(page).innerText()).toContain('Added 1 child nodes');
    // The selection moved to the new topic, which the popover now names.
    await expect.poll(() => page.locator('.qv-ai-popover__node-hint').innerText()).toContain('Only child');
    await page.keyboard.press('Escape');

    for (const [scenario, action, button, done, text] of [
      ['summary', 2, null, 'Node text updated', 'A short summary'],
      ['formal', 3, 'Rewrite', 'Node text rewritten', 'A formal wording'],
    ] as const) {
      await page.keyboard.press('Control+Shift+I');
      await page.locator('#qv-ai-endpoint').fill(server.endpoint(scenario));
      await page.keyboard.press('Control+Shift+I');
      await openAssistantOn(page);
      await page.locator('.qv-ai-popover__action').nth(action).click();
      if (button) {
        await page.locator('.qv-segmented button').nth(1).click();
        await page.locator('.qv-ai-popover__rewrite .qv-btn-primary', { hasText: button }).click();
      }
      await expect.poll(() => status(page).innerText()).toContain(done);
      expect(await topicTexts(page)).toContain(text);
      await page.keyboard.press('Escape');
    }
    const rewrite = server.requests.filter((r) => r.scenario === 'formal').at(-1);
    expect(rewrite?.body).toContain('正式');
  });

  it('draws markup and links of a reply as plain text and follows none of them', async () => {
    const page = await start();
    await configure(page, server.endpoint('markup-topics'));
    await openAssistantOn(page);
    await page.locator('.qv-ai-popover__action').first().click();
    await expect.poll(() => status(page).innerText()).toContain('Added 2 child nodes');
    await page.keyboard.press('Escape');
    expect(await page.locator('.qv-canvas img[src="x"]').count()).toBe(0);
    const link = page.locator('.qv-canvas a', { hasText: 'x' });
    if ((await link.count()) > 0) {
      await link.first().click();
      expect(page.url()).toMatch(/^http:\/\/127\.0\.0\.1/);
    }
    expect(opened?.dialogs).toEqual([]);
  });

  it('cancels a streaming run with Escape only: the service sees the close and nothing is added', async () => {
    const page = await start();
    await configure(page, server.endpoint('stream-hold'));
    const before = await topicTexts(page);
    await openAssistantOn(page);
    await page.locator('.qv-ai-popover__action').first().click();
    await expect.poll(() => status(page).innerText()).toContain('one two three');
    await page.keyboard.press('Escape');
    await page.locator('.qv-ai-popover').waitFor({ state: 'detached' });
    const request = server.requests.filter((r) => r.scenario === 'stream-hold').at(-1);
    expect(await request?.closed).toBe(true);
    server.release('stream-hold');
    await page.waitForTimeout(100);
    expect(await topicTexts(page)).toEqual(before);
  });

  it('a run goes on after the close button and its result still lands', async () => {
    const page = await start();
    await configure(page, server.endpoint('topics'));
    await openAssistantOn(page);
    await page.locator('.qv-ai-popover__action').first().click();
    await page.locator('.qv-ai-popover .qv-settings__close').click();
    await page.locator('.qv-ai-popover').waitFor({ state: 'detached' });
    await expect.poll(() => topicTexts(page)).toEqual(expect.arrayContaining(['Alpha', 'Beta', 'Gamma']));
  });

  it.each([
    ['status-401', /✗ Auth failed \(401\)/],
    ['status-429', /✗ Rate limited \(429\): slow down/],
    ['status-502-aborted', /✗ HTTP 502: upstream aborted/],
    ['bad-body', /✗ /],
  ])('reports the failing reply %s in the status line', async (scenario, shown) => {
    const page = await start();
    await configure(page, server.endpoint(scenario));
    await openAssistantOn(page);
    await page.locator('.qv-ai-popover__action').first().click();
    await expect.poll(() => status(page).innerText()).toMatch(shown);
    expect(await status(page).getAttribute('class')).toContain('is-error');
  });

  it('an http endpoint the page policy refuses gives the network error, not a hang', async () => {
    const page = await start();
    const plain = await startAiTestServer({ scenarios: SCENARIOS });
    try {
      await configure(page, plain.endpoint('topics'));
      await openAssistantOn(page);
      await page.locator('.qv-ai-popover__action').first().click();
      await expect.poll(() => status(page).innerText()).toMatch(/✗ Network error: /);
      expect(plain.requests).toEqual([]);
    } finally {
      await plain.close();
    }
  });
});

/**
 * The control that has the focus, the colour of the ring drawn round it (the widest plain shadow spread 2 px
 * or more beyond it, or an outline that wide), and which other controls of the popover show a ring.
 */
const focusState = (page: Page) =>
  page.evaluate(() => {
    const ringOf = (el: Element): string | null => {
      const style = getComputedStyle(el);
      if (style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2) return style.outlineColor;
      const shadows = style.boxShadow.matchAll(/(rgba?\([^)]*\)) 0px 0px 0px ([\d.]+)px/g);
      const widest = [...shadows].sort((x, y) => Number(y[2]) - Number(x[2]))[0];
      return widest && Number(widest[2]) >= 2 ? widest[1] : null;
    };
    const nameOf = (el: Element) =>
      (
        el.querySelector('.qv-ai-popover__action-title')?.textContent ??
        el.getAttribute('aria-label') ??
        el.getAttribute('placeholder') ??
        el.textContent ??
        ''
      ).trim();
    const active = document.activeElement!;
    const others = Array.from(document.querySelectorAll('.qv-ai-popover :is(button, input)'));
    return {
      name: nameOf(active),
      inPopover: active.closest('.qv-ai-popover') !== null,
      nowhere: active === document.body,
      ring: ringOf(active),
      othersWithRing: others.filter((el) => el !== active && ringOf(el) !== null).map(nameOf),
      background: getComputedStyle(document.querySelector('.qv-ai-popover')!).backgroundColor,
    };
  });

/** WCAG contrast of two "rgb(r, g, b)" colours. */
function contrast(a: string, b: string): number {
  const luminance = (rgb: string) => {
    const [r, g, bl] = (rgb.match(/[\d.]+/g) ?? []).slice(0, 3).map((v) => {
      const c = Number(v) / 255;
      return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * bl;
  };
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}

describe('the focus in the assistant', () => {
  it.each(['light', 'dark'] as const)(
    'shows on each control Tab reaches, in the %s theme',
    async (scheme) => {
      const page = await start({ colorScheme: scheme });
      expect(await page.evaluate(() => document.documentElement.getAttribute('data-theme'))).toBe(
        scheme === 'dark' ? 'dark' : null,
      );
      await configure(page, server.endpoint('topics'));
      await openAssistantOn(page);

      const stops: Array<Awaited<ReturnType<typeof focusState>>> = [];
      const tabTo = async (name: string) => {
        for (let i = 0; i < 12; i++) {
          const state = await focusState(page);
          // The pressed button of a view that went away leaves the focus nowhere until the next Tab.
          if (!state.nowhere) stops.push(state);
          if (state.name === name) return;
          await page.keyboard.press('Tab');
        }
        throw new Error(`Tab never reached ${name}`);
      };
      // The four actions and the close button; then each view's own controls, entered by keys.
      await tabTo('Close');
      await tabTo('Generate');
      await page.keyboard.press('Space');
      await expect.poll(async () => (await focusState(page)).name).toBe('e.g. List five risks of this plan');
      await tabTo('← Back');
      await page.keyboard.press('Enter');
      await tabTo('Rewrite');
      await page.keyboard.press('Enter');
      await page.locator('.qv-ai-popover__rewrite').waitFor();
      await tabTo('Casual');
      await tabTo('Rewrite');

      expect([...new Set(stops.map((s) => s.name))].sort()).toEqual(
        [
          ...['Close', 'Expand', 'Generate', 'Summarize', 'Rewrite', 'e.g. List five risks of this plan'],
          ...['← Back', 'Concise', 'Formal', 'Casual'],
        ].sort(),
      );
      for (const stop of stops) {
        expect({ name: stop.name, inPopover: stop.inPopover, others: stop.othersWithRing }).toEqual({
          name: stop.name,
          inPopover: true,
          others: [],
        });
        expect(stop.ring, stop.name).not.toBeNull();
        // Plainly visible on the box: the contrast asked of the parts of a control.
        expect(contrast(stop.ring!, stop.background), stop.name).toBeGreaterThanOrEqual(3);
      }
    },
  );
});

describe('the key', () => {
  it('appears nowhere but in the password field after a whole session', async () => {
    const page = await start({ answerDialogs: 'accept' });
    await configure(page, server.endpoint('topics'));
    await openAssistantOn(page);
    await page.locator('.qv-ai-popover__action').first().click();
    await expect.poll(() => status(page).innerText()).toContain('Added 3 child nodes');
    await page.keyboard.press('Escape');

    // A service that echoes the key in its error body.
    await page.keyboard.press('Control+Shift+I');
    await page.locator('#qv-ai-endpoint').fill(server.endpoint('echo-key'));
    await page.locator('.qv-ai-form__test').click();
    await expect.poll(() => page.locator('.qv-ai-form__test-result').innerText()).toContain('***');
    await page.keyboard.press('Control+Shift+I');
    await openAssistantOn(page);
    await page.locator('.qv-ai-popover__action').first().click();
    await expect.poll(() => status(page).innerText()).toContain('***');
    await page.keyboard.press('Escape');

    // A save writes the file and a snapshot.
    const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Control+s')]);
    const saved = await readFile((await download.path()) ?? '', 'utf8');
    expect(saved.length).toBeGreaterThan(0);
    expect(saved).not.toContain(KEY);

    const storage = await page.evaluate(() => JSON.stringify(Object.entries(localStorage)));
    expect(storage).toContain('qv_plan:ai:v1');
    expect(storage).not.toContain(KEY);
    expect(consoleLines.join('\n')).not.toContain(KEY);

    // The dialog open, so its password field holds the key; it is the only place the key shows.
    await page.keyboard.press('Control+Shift+I');
    await expect.poll(() => page.locator('#qv-ai-key').inputValue()).toBe(KEY);
    const found = await page.evaluate((key) => {
      const places: string[] = [];
      for (const el of Array.from(document.querySelectorAll('*'))) {
        const password = el instanceof HTMLInputElement && el.type === 'password';
        for (const attr of Array.from(el.attributes)) {
          if (password && attr.name === 'value') continue;
          if (attr.value.includes(key)) places.push(`${el.tagName}[${attr.name}]`);
        }
        if ((el instanceof HTMLInputElement || el instanceof HTMLTextAreaElement) && !password) {
          if (el.value.includes(key)) places.push(`${el.tagName}.value`);
        }
      }
      if (document.body.innerText.includes(key) || document.title.includes(key)) places.push('text');
      if (location.href.includes(key)) places.push('url');
      return places;
    }, KEY);
    expect(found).toEqual([]);
  });
});

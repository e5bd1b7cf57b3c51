import { readFileSync } from 'node:fs';
import { describe, expect, inject, it } from 'vitest';
import type { Page } from 'playwright-core';
import type { OpenPageOptions } from './browser';
import { viewState, waitForMap } from './editorPage';
import { editorSession } from './session';

const session = editorSession();

async function start(options?: OpenPageOptions) {
  return (await session.start(options)).page;
}

describe('start-up', () => {
  it('shows the 43-topic sample fitted into the viewport beside the open outline place', async () => {
    const page = await start();
    await expect.poll(() => page.locator('.qv-node').count()).toBe(43);
    expect(await page.locator('.qv-node.is-root').count()).toBe(1);
    expect(await page.locator('.qv-node.is-selected.is-root').count()).toBe(1);
    const size = await page.locator('.qv-viewport').evaluate((el) => [el.clientWidth, el.clientHeight]);
    expect(size).toEqual([1040, 700]);
    expect(await page.locator('.qv-body > .qv-outline').count()).toBe(1);
    expect(await page.locator('.qv-inspector').count()).toBe(0);

    const fitted = await viewState(page);
    expect(fitted.scale).toBeGreaterThanOrEqual(0.15);
    expect(fitted.scale).toBeLessThanOrEqual(1);
    // The settle comes 60 ms after the first size reports; it moves topics but never fits again.
    await page.waitForTimeout(200);
    expect(await viewState(page)).toEqual(fitted);
    const viewport = (await page.locator('.qv-viewport').boundingBox())!;
    for (const box of await page
      .locator('.qv-node')
      .evaluateAll((els) => els.map((el) => el.getBoundingClientRect().toJSON() as DOMRect))) {
      expect(box.left).toBeGreaterThanOrEqual(viewport.x);
      expect(box.right).toBeLessThanOrEqual(viewport.x + viewport.width);
      expect(box.top).toBeGreaterThanOrEqual(viewport.y);
      expect(box.bottom).toBeLessThanOrEqual(viewport.y + viewport.height);
    }
    // Every shown parent and child pair has its connector.
    expect(await page.locator('.qv-connectors path').count()).toBe(42);
    // Connectors leaving the central topic are drawn heavier than those between branches.
    const looks = await page
      .locator('.qv-connectors path')
      .evaluateAll((els) =>
        els.map((el) => `${getComputedStyle(el).strokeWidth} ${getComputedStyle(el).strokeOpacity}`),
      );
    const main = await page.evaluate(() => {
      const root = document.querySelector('.qv-node.is-root')!.getBoundingClientRect();
      return [...document.querySelectorAll('.qv-connectors path')].filter((p) => {
        const r = p.getBoundingClientRect();
        return r.left <= root.right + 1 && r.right >= root.left - 1;
      }).length;
    });
    expect(main).toBeGreaterThan(0);
    expect(looks.filter((l) => l === '2px 0.85')).toHaveLength(main);
    expect(looks.filter((l) => l === '1.5px 0.55')).toHaveLength(42 - main);
  });

  it('writes the sample in the detected language', async () => {
    const context = await session.browser().newContext({ locale: 'zh-CN', reducedMotion: 'reduce' });
    try {
      const page = await context.newPage();
      const errors: string[] = [];
      page.on('console', (m) => void (m.type() === 'error' && errors.push(m.text())));
      await page.goto(inject('pageUrl'));
      await waitForMap(page);
      const texts = await page.locator('.qv-node__text').allTextContents();
      expect(texts).toContain('产品规划');
      expect(await page.evaluate(() => document.documentElement.lang)).toBe('zh-CN');
      expect(errors).toEqual([]);
    } finally {
      await context.close();
    }
  });

  it('runs under the page policy with no inline script', async () => {
    const html = readFileSync(new URL('../../dist/index.html', import.meta.url), 'utf8');
    const scripts = [...html.matchAll(/<script\b([^>]*)>([\s\S]*?)<\/script>/g)];
    expect(scripts.length).toBeGreaterThan(0);
    for (const [, attrs, body] of scripts) {
      expect(attrs).toMatch(/\bsrc=/);
      expect(body.trim()).toBe('');
    }
    expect(html).not.toMatch(/\son[a-z]+=/i);
    const page = await start();
    const response = await page.goto(page.url());
    expect(response?.headers()['content-security-policy']).toContain("script-src 'self'");
    await waitForMap(page);
  });
});

describe('theme', () => {
  const tokens = (page: Page) =>
    page.evaluate(() => {
      const node = document.querySelector('.qv-node:not(.is-root):not(.is-colored)')!;
      return {
        attr: document.documentElement.getAttribute('data-theme'),
        canvas: getComputedStyle(document.querySelector('.qv-viewport')!).backgroundColor,
        node: getComputedStyle(node).backgroundColor,
        accent: getComputedStyle(document.documentElement).getPropertyValue('--accent').trim(),
      };
    });

  it('follows the system scheme until the user picks one', async () => {
    const page = await start({ colorScheme: 'dark' });
    await expect
      .poll(() => tokens(page))
      .toEqual({
        attr: 'dark',
        canvas: 'rgb(24, 24, 27)',
        node: 'rgb(31, 31, 35)',
        accent: '#5B8FB9',
      });
    await page.emulateMedia({ colorScheme: 'light' });
    await expect.poll(async () => (await tokens(page)).node).toBe('rgb(255, 255, 255)');
    expect((await tokens(page)).attr).toBeNull();
    expect(await page.evaluate(() => localStorage.getItem('qv-theme'))).toBeNull();
  });

  const DARK_CANVAS = 'rgb(24, 24, 27)';
  const LIGHT_CANVAS = 'rgb(250, 250, 247)';

  it.each([
    ['dark', 'light', DARK_CANVAS],
    [null, 'dark', DARK_CANVAS],
    ['system', 'dark', DARK_CANVAS],
    ['light', 'dark', LIGHT_CANVAS],
    [null, 'light', LIGHT_CANVAS],
  ] as const)(
    'with %j stored under a %s system, paints %s from the first frame',
    async (stored, system, colour) => {
      const context = await session.browser().newContext({ colorScheme: system, reducedMotion: 'reduce' });
      try {
        // Registered before the page's own scripts: the first frame callback runs just before the first paint.
        await context.addInitScript((theme) => {
          if (theme !== null) localStorage.setItem('qv-theme', theme);
          const read = () => getComputedStyle(document.documentElement).backgroundColor;
          const seen: Record<string, string> = {};
          Object.assign(window, { firstPaint: seen });
          requestAnimationFrame(() => (seen.frame = read()));
          document.addEventListener('DOMContentLoaded', () => (seen.loaded = read()));
        }, stored);
        const page = await context.newPage();
        const errors: string[] = [];
        page.on('console', (m) => void (m.type() === 'error' && errors.push(m.text())));
        page.on('pageerror', (error) => errors.push(String(error)));
        await page.goto(inject('pageUrl'));
        await waitForMap(page);
        const seen = await page.evaluate(() => (window as unknown as { firstPaint: object }).firstPaint);
        expect(seen).toEqual({ frame: colour, loaded: colour });
        expect(errors).toEqual([]);
      } finally {
        await context.close();
      }
    },
  );

  it.each([
    ['dark', 'light', 'dark'],
    ['light', 'dark', null],
    ['foo', 'dark', null],
  ] as const)('a stored %j under a %s system gives %j', async (stored, system, attr) => {
    const page = await start({ colorScheme: system, storage: { 'qv-theme': stored } });
    await expect.poll(async () => (await tokens(page)).attr).toBe(attr);
    await page.emulateMedia({ colorScheme: system === 'dark' ? 'light' : 'dark' });
    await page.locator('.qv-node').first().hover();
    expect((await tokens(page)).attr).toBe(attr);
  });
});

import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { editorSession } from './session';

const session = editorSession();

const animationOf = (page: Page, selector: string) =>
  page.locator(selector).evaluate((el) => getComputedStyle(el).animationName);

async function openMenuAndHelp(page: Page): Promise<string[]> {
  await page.locator('.qv-open-menu > button').click();
  const menu = await animationOf(page, '.qv-open-menu__dropdown');
  await page.keyboard.press('Escape');
  await page.locator('.qv-statusbar__help').click();
  return [menu, await animationOf(page, '.qv-modal-backdrop'), await animationOf(page, '.qv-modal')];
}

describe('motion', () => {
  it('with reduced motion the Open menu, the backdrop and the dialog appear without animation', async () => {
    const { page } = await session.start({ reducedMotion: 'reduce' });
    expect(await openMenuAndHelp(page)).toEqual(['none', 'none', 'none']);
  });

  it('otherwise they pop and fade in', async () => {
    const { page } = await session.start({ reducedMotion: 'no-preference' });
    expect(await openMenuAndHelp(page)).toEqual(['pop', 'fade-in', 'pop']);
  });
});

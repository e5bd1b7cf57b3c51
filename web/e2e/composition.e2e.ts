import { describe, expect, it } from 'vitest';
import type { CDPSession, Page } from 'playwright-core';
import { topic } from './editorPage';
import { editorSession } from './session';

const session = editorSession();

const undoButton = (page: Page) => page.getByRole('button', { name: 'Undo (Ctrl+Z)' });

/** What the canvas shows of the topic as stored: its text and its note. */
async function stored(page: Page, id: string) {
  const box = page.locator(`.qv-node[data-node-id="${id}"]`);
  const text = await box.locator('.qv-node__text').textContent();
  const note = box.locator('.qv-node__note');
  return { text, note: (await note.count()) === 0 ? null : await note.getAttribute('title') };
}

const fields = [
  { name: 'text', index: 0, committed: { text: 'Operations世界', note: null } },
  { name: 'note', index: 1, committed: { text: 'Operations', note: '世界' } },
];

const endings = [
  {
    name: 'a committed one once',
    end: (cdp: CDPSession) => cdp.send('Input.insertText', { text: '世界' }),
    changed: true,
  },
  {
    name: 'a cancelled one not at all',
    end: (cdp: CDPSession) =>
      cdp.send('Input.imeSetComposition', { text: '', selectionStart: 0, selectionEnd: 0 }),
    changed: false,
  },
];

describe("an input method in the inspector's fields", () => {
  for (const field of fields)
    for (const ending of endings)
      it(`stores no step of a composition in the ${field.name} field, and ${ending.name}`, async () => {
        const { page } = await session.start();
        const cdp = await page.context().newCDPSession(page);
        const id = (await topic(page, 'Operations').getAttribute('data-node-id')) ?? '';
        await topic(page, 'Operations').click();
        await page.getByRole('button', { name: 'Node properties' }).click();
        const area = page.locator('.qv-inspector__textarea').nth(field.index);
        await area.click();
        await area.press('Control+End');
        const before = await stored(page, id);

        for (const step of ['s', '三', '世界'])
          await cdp.send('Input.imeSetComposition', {
            text: step,
            selectionStart: step.length,
            selectionEnd: step.length,
          });
        expect(await area.inputValue()).toMatch(/世界$/);
        expect(await stored(page, id)).toEqual(before);
        expect(await undoButton(page).isDisabled()).toBe(true);

        await ending.end(cdp);
        await expect.poll(() => stored(page, id)).toEqual(ending.changed ? field.committed : before);
        expect(await undoButton(page).isDisabled()).toBe(!ending.changed);
        if (!ending.changed) return;
        // One undo takes the whole composition back: it was one change.
        await undoButton(page).click();
        await expect.poll(() => stored(page, id)).toEqual(before);
        expect(await undoButton(page).isDisabled()).toBe(true);
      });
});

describe("an input method in the assistant's settings", () => {
  it('stores no step of a composition in the name, endpoint or model field, and a committed one once', async () => {
    const { page } = await session.start();
    const cdp = await page.context().newCDPSession(page);
    await page.keyboard.press('Control+Shift+I');
    await page.locator('.qv-ai-settings__add').click();
    const storedProvider = () =>
      page.evaluate(() => {
        const stored = JSON.parse(localStorage.getItem('qv_plan:ai:v1') ?? 'null') as {
          providers: Record<string, unknown>[];
        } | null;
        const { label, endpoint, model } = stored?.providers.at(-1) ?? {};
        return { label, endpoint, model };
      });
    for (const [id, key] of [
      ['qv-ai-name', 'label'],
      ['qv-ai-endpoint', 'endpoint'],
      ['qv-ai-model', 'model'],
    ] as const) {
      const field = page.locator(`#${id}`);
      await field.click();
      await field.press('End');
      const before = await storedProvider();
      for (const step of ['s', '三', '世界'])
        await cdp.send('Input.imeSetComposition', {
          text: step,
          selectionStart: step.length,
          selectionEnd: step.length,
        });
      expect(await field.inputValue()).toBe(`${before[key] as string}世界`);
      expect(await storedProvider()).toEqual(before);
      await cdp.send('Input.insertText', { text: '世界' });
      await expect.poll(storedProvider).toEqual({ ...before, [key]: `${before[key] as string}世界` });
    }
  });
});

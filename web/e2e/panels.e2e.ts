import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Locator, Page } from 'playwright-core';
import { serializeDocument } from '../model/documentJson';
import type { MapDocument } from '../model/types';
import { generateStress } from '../model/stress';
import { flattenOutline } from '../panels/outline/outlineRows';
import { emptyCanvasPoint, topic, viewState } from './editorPage';
import { editorSession } from './session';

const session = editorSession();

const rows = (page: Page) => page.locator('.qv-outline__row');
const rowTexts = (page: Page) => page.locator('.qv-outline__row .qv-outline__text').allTextContents();
const row = (page: Page, text: string) =>
  page.locator('.qv-outline__row', {
    has: page.locator('.qv-outline__text', { hasText: new RegExp(`^${text}$`) }),
  });
const selectedTexts = (page: Page) => page.locator('.qv-node.is-selected .qv-node__text').allTextContents();
const boxCount = (page: Page) => page.locator('.qv-node').count();

/** The row's depth from its indent, and its parent's text as the outline lists it. */
async function outlineTree(page: Page): Promise<[string, number][]> {
  return page
    .locator('.qv-outline__row')
    .evaluateAll((els) =>
      els.map((el) => [
        el.querySelector('.qv-outline__text, .qv-outline__edit')?.textContent ?? '',
        Number.parseFloat((el as HTMLElement).style.paddingLeft),
      ]),
    );
}

async function dragRow(source: Locator, target: Locator, fraction: number) {
  const box = await target.boundingBox();
  if (!box) throw new Error('target row not shown');
  await source.dragTo(target, { targetPosition: { x: box.width / 2, y: box.height * fraction } });
}

/** Depth of a row in the list, counted from its indent relative to the main root's. */
async function depthOf(page: Page, text: string): Promise<number> {
  const tree = await outlineTree(page);
  const base = tree[0][1];
  const found = tree.find(([t]) => t === text);
  if (!found) throw new Error(`no row ${text}`);
  const step = tree.find(([, pad]) => pad > base)![1] - base;
  return Math.round((found[1] - base) / step);
}

describe('the outline', () => {
  it('is open at start with every shown topic, selects and renames in place', async () => {
    const { page } = await session.start();
    await expect.poll(() => rows(page).count()).toBe(43);
    expect((await rowTexts(page))[0]).toBe('My Mind Map');

    await row(page, 'Operations').click();
    await expect.poll(() => selectedTexts(page)).toEqual(['Operations']);

    // Escape writes nothing; Enter writes and goes on with a new sibling.
    await page.keyboard.press('F2');
    const field = page.locator('.qv-outline__edit');
    await field.fill('Ops renamed');
    await page.keyboard.press('Escape');
    await expect.poll(() => topic(page, 'Operations').count()).toBe(1);
    await page.keyboard.press('F2');
    await field.fill('Ops renamed');
    await page.keyboard.press('Enter');
    await expect.poll(() => topic(page, 'Ops renamed').count()).toBe(1);
    await expect.poll(() => field.count()).toBe(1);
    await page.keyboard.type('New sibling');

    // Tab indents under the row above and Shift+Tab brings it back; the field keeps its focus throughout.
    const siblingDepth = await depthOf(page, 'Ops renamed');
    await page.keyboard.press('Tab');
    await expect.poll(() => field.evaluate((el) => el === document.activeElement)).toBe(true);
    await page.keyboard.type(' deeper');
    await page.keyboard.press('Shift+Tab');
    await expect.poll(() => field.evaluate((el) => el === document.activeElement)).toBe(true);
    await page.keyboard.type(' back');
    await page.keyboard.press('Escape'); // writes nothing: what Shift+Tab wrote stays
    await expect.poll(() => topic(page, 'New sibling deeper').count()).toBe(1);
    expect(await depthOf(page, 'New sibling deeper')).toBe(siblingDepth);
  });

  it('reorders, re-parents and detaches by drag and drop, and refuses a drop onto a descendant', async () => {
    const { page } = await session.start();
    const BRANCHES = ['Product Planning', 'Tech Implementation', 'Visual Design'];
    const order = async () => (await rowTexts(page)).filter((t) => BRANCHES.includes(t));
    expect(await order()).toEqual(['Product Planning', 'Tech Implementation', 'Visual Design']);

    // Upper quarter: before the target, as its sibling.
    await dragRow(row(page, 'Visual Design'), row(page, 'Product Planning'), 0.1);
    await expect.poll(order).toEqual(['Visual Design', 'Product Planning', 'Tech Implementation']);

    // The middle: into the target, as its last child.
    await dragRow(row(page, 'Tech Implementation'), row(page, 'Visual Design'), 0.5);
    await expect.poll(() => depthOf(page, 'Tech Implementation')).toBe(2);

    // Onto its own descendant: refused, nothing moves.
    const before = await outlineTree(page);
    await dragRow(row(page, 'Visual Design'), row(page, 'Tech Implementation'), 0.5);
    expect(await outlineTree(page)).toEqual(before);

    // The floating zone below the rows: a floating topic of its own.
    const floating = page.locator('.qv-outline__drop-floating');
    // It shows only while a drag is under way; the drag's events are sent to it with one data transfer.
    const transfer = await page.evaluateHandle(() => new DataTransfer());
    const source = row(page, 'Operations');
    await source.dispatchEvent('dragstart', { dataTransfer: transfer });
    await floating.waitFor();
    await floating.dispatchEvent('dragover', { dataTransfer: transfer });
    await floating.dispatchEvent('drop', { dataTransfer: transfer });
    await source.dispatchEvent('dragend', { dataTransfer: transfer });
    await expect.poll(() => depthOf(page, 'Operations')).toBe(0);
    await expect
      .poll(() => page.locator('.qv-node.is-root .qv-node__text').allTextContents())
      .toContain('Operations');
  });
});

describe('the panel columns', () => {
  it('give the canvas the middle of the body whichever of them are open', async () => {
    const { page } = await session.start();
    const width = async (selector: string) => (await page.locator(selector).boundingBox())?.width ?? 0;
    const body = await width('.qv-body');
    expect(await width('.qv-viewport')).toBeCloseTo(body - (await width('.qv-outline')), 0);
    await page.getByRole('button', { name: 'Outline' }).click();
    await expect.poll(() => page.locator('.qv-outline').count()).toBe(0);
    expect(await width('.qv-viewport')).toBeCloseTo(body, 0);
    await topic(page, 'Operations').click();
    await page.getByRole('button', { name: 'Node properties' }).click();
    await expect.poll(() => width('.qv-inspector')).toBeGreaterThan(0);
    expect(await width('.qv-viewport')).toBeCloseTo(body - (await width('.qv-inspector')), 0);
    const inspector = (await page.locator('.qv-inspector').boundingBox())!;
    const bodyBox = (await page.locator('.qv-body').boundingBox())!;
    expect(inspector.x + inspector.width).toBeCloseTo(bodyBox.x + bodyBox.width, 0);
  });
});

describe('a large outline', () => {
  const ROW = 26;
  let dir = '';
  beforeAll(async () => {
    dir = await mkdtemp(join(tmpdir(), 'sorvia-outline-'));
  });
  afterAll(async () => {
    await rm(dir, { recursive: true, force: true });
  });

  async function openStress(page: Page, doc: MapDocument): Promise<MapDocument> {
    const file = join(dir, `stress-${doc.rootId}.qvplan`);
    await writeFile(file, serializeDocument(doc));
    const chooser = page.waitForEvent('filechooser');
    await page.keyboard.press('Control+o');
    await (await chooser).setFiles(file);
    return doc;
  }
  const rowIds = (page: Page) =>
    rows(page).evaluateAll((els) => els.map((el) => (el as HTMLElement).dataset.rowId as string));
  const rowOf = (page: Page, id: string) => page.locator(`.qv-outline__row[data-row-id="${id}"]`);
  /** Where the row lies in the list's scrolled content, and whether the list's view shows it. */
  const placeOf = (row: Locator) =>
    row.evaluate((el) => {
      const list = el.closest('.qv-outline__list') as HTMLElement;
      const box = el.getBoundingClientRect();
      const view = list.getBoundingClientRect();
      return {
        top: box.top - view.top + list.scrollTop,
        inView: box.top >= view.top && box.bottom <= view.bottom,
      };
    });

  it('draws the rows near its view with the first drawing of an opened map, and no others', async () => {
    const { page } = await session.start();
    const doc = generateStress(1_000);
    await page.evaluate((rootId) => {
      const w = window as unknown as { rowsWithBox?: boolean };
      new MutationObserver(() => {
        if (w.rowsWithBox === undefined && document.querySelector(`.qv-node[data-node-id="${rootId}"]`))
          w.rowsWithBox = document.querySelector(`.qv-outline__row[data-row-id="${rootId}"]`) !== null;
      }).observe(document.body, { subtree: true, childList: true });
    }, doc.rootId);
    await openStress(page, doc);
    await rowOf(page, doc.rootId).waitFor();
    expect(await page.evaluate(() => (window as unknown as { rowsWithBox: boolean }).rowsWithBox)).toBe(true);
    const shown = flattenOutline(doc, '').rows.map((r) => r.id);
    const built = await rowIds(page);
    expect(built.length).toBeLessThan(shown.length / 3);
    expect(built).toEqual(shown.slice(0, built.length));
  });

  it('of 10,000 topics builds the rows near its view, each at its place, more as it scrolls, none on a pan or zoom', async () => {
    const { page } = await session.start();
    const doc = await openStress(page, generateStress(10_000));
    const shown = flattenOutline(doc, '').rows.map((r) => r.id);
    await rowOf(page, doc.rootId).waitFor({ timeout: 60_000 });
    const first = await rowIds(page);
    expect(first.length).toBeLessThan(shown.length / 10);
    expect(first).toEqual(shown.slice(0, first.length));
    // The blocks not built stand in at their height: the list is as long as all its rows.
    const list = page.locator('.qv-outline__list');
    expect(await list.evaluate((el) => el.scrollHeight)).toBe(shown.length * ROW + 8);

    for (const index of [Math.floor(shown.length / 2), shown.length - 1]) {
      await list.evaluate((el, top) => (el.scrollTop = top), index * ROW - 200);
      const row = rowOf(page, shown[index]);
      await expect.poll(() => row.locator('.qv-outline__text').isVisible()).toBe(true);
      expect(await placeOf(row)).toEqual({ top: index * ROW, inView: true });
    }
    expect(await rowIds(page)).toEqual(expect.arrayContaining(first));

    await page.evaluate(() => {
      const w = window as unknown as { outlineChanges: number };
      w.outlineChanges = 0;
      new MutationObserver((records) => (w.outlineChanges += records.length)).observe(
        document.querySelector('.qv-outline') as Node,
        { subtree: true, childList: true, attributes: true, characterData: true },
      );
    });
    const empty = await emptyCanvasPoint(page);
    const before = await viewState(page);
    await page.mouse.move(empty.x, empty.y);
    await page.mouse.wheel(0, 300);
    await page.keyboard.down('Control');
    await page.mouse.wheel(0, -200);
    await page.keyboard.up('Control');
    await expect.poll(async () => (await viewState(page)).scale).not.toBe(before.scale);
    expect(await page.evaluate(() => (window as unknown as { outlineChanges: number }).outlineChanges)).toBe(
      0,
    );
  });

  it('scrolls a drag held at its bottom onto rows not built when it began, and drops into one', async () => {
    const { page } = await session.start();
    const doc = await openStress(page, generateStress(10_000));
    const shown = flattenOutline(doc, '').rows;
    await rowOf(page, doc.rootId).waitFor({ timeout: 60_000 });
    const built = await rows(page).count();
    const leaf = (from: number) => shown.findIndex((r, i) => i >= from && r.depth > 0 && !r.hasChildren);
    const source = shown[leaf(1)];
    const target = shown[leaf(built + 5)];
    expect(await rowOf(page, target.id).count()).toBe(0);

    // The drag's events, sent in the page with one data transfer: each is seen where the list then is.
    const dropped = await page.evaluate(
      async ([sourceId, targetId]) => {
        const list = document.querySelector('.qv-outline__list') as HTMLElement;
        const rowAt = (id: string) => list.querySelector<HTMLElement>(`[data-row-id="${id}"]`);
        const frame = () => new Promise((done) => requestAnimationFrame(done));
        const transfer = new DataTransfer();
        const send = (type: string, el: Element, clientY: number) =>
          el.dispatchEvent(
            new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer: transfer, clientY }),
          );
        send('dragstart', rowAt(sourceId) as HTMLElement, 0);
        await frame();
        const view = list.getBoundingClientRect();
        // Resting in the bottom band: every frame another drag-over there, under whatever row it now is.
        const band = view.bottom - 12;
        for (let i = 0; i < 2000; i++) {
          const row = rowAt(targetId)?.getBoundingClientRect();
          if (row && row.top >= view.top && row.bottom < band - 40) break;
          const under = document.elementFromPoint(view.left + 100, band);
          if (under) send('dragover', under, band);
          await frame();
        }
        const target = rowAt(targetId) as HTMLElement;
        const middle = () => target.getBoundingClientRect().top + 13;
        // Outside the band the scrolling stops; the drop goes to the row's middle where it then rests.
        send('dragover', target, middle());
        await frame();
        await frame();
        const accepted = !send('dragover', target, middle());
        send('drop', target, middle());
        send('dragend', rowAt(sourceId) ?? list, 0);
        return accepted;
      },
      [source.id, target.id],
    );
    expect(dropped).toBe(true);
    await expect
      .poll(async () => {
        const ids = await rowIds(page);
        return ids[ids.indexOf(target.id) + 1];
      })
      .toBe(source.id);
    const indent = async (id: string) =>
      rowOf(page, id).evaluate((el) => Number.parseFloat((el as HTMLElement).style.paddingLeft));
    expect((await indent(source.id)) - (await indent(target.id))).toBe(14);
  });
});

describe('an input method in the panels', () => {
  it('keeps the Enter that confirms a composition from the rename field', async () => {
    const { page } = await session.start();
    const cdp = await page.context().newCDPSession(page);
    await row(page, 'Operations').click();
    await page.keyboard.press('F2');
    const field = page.locator('.qv-outline__edit');
    await field.fill('');
    await cdp.send('Input.imeSetComposition', { text: '运营', selectionStart: 2, selectionEnd: 2 });
    for (const type of ['rawKeyDown', 'keyUp'] as const)
      await cdp.send('Input.dispatchKeyEvent', {
        type,
        key: 'Enter',
        code: 'Enter',
        windowsVirtualKeyCode: 229,
      });
    await cdp.send('Input.insertText', { text: '运营' });
    expect(await field.count()).toBe(1);
    expect(await field.inputValue()).toBe('运营');
    const before = await rows(page).count();
    await page.keyboard.press('Enter');
    await expect.poll(() => topic(page, '运营').count()).toBe(1);
    await expect.poll(() => rows(page).count()).toBe(before + 1); // the plain Enter adds the sibling
  });
});

describe('the command palette', () => {
  it('lists the registry commands then topics, runs by Enter, arrows and pointer', async () => {
    const { page } = await session.start();
    await page.keyboard.press('Control+k');
    const input = page.locator('.qv-palette__input');
    await expect.poll(() => input.evaluate((el) => el === document.activeElement)).toBe(true);
    const titles = page.locator('.qv-palette__item .qv-palette__title');
    const all = await titles.allTextContents();
    expect(all.slice(0, 3)).toEqual(['New Document', 'Open File…', 'Save']);
    expect(all[15]).toBe('Switch Language / 切换语言');
    expect(all).toHaveLength(16 + 43);

    await input.fill('toggle');
    expect(await titles.allTextContents()).toEqual([
      'Toggle Theme',
      'Toggle Outline Panel',
      'Toggle Inspector (Properties)',
    ]);
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    await expect.poll(() => page.locator('.qv-outline').count()).toBe(0);
    await expect.poll(() => page.locator('.qv-palette').count()).toBe(0);

    await page.keyboard.press('Control+k');
    await input.fill('operations');
    await page.locator('.qv-palette__item', { hasText: 'Operations' }).dispatchEvent('pointerdown');
    await expect.poll(() => selectedTexts(page)).toEqual(['Operations']);

    await page.keyboard.press('Control+k');
    await input.fill('zzzz');
    await expect.poll(() => page.locator('.qv-palette__empty').textContent()).toBe('No results');
    await page.keyboard.press('Escape');
    await expect.poll(() => page.locator('.qv-palette').count()).toBe(0);
  });

  // The input is its one control: Tab leaving it reached the map behind, where Tab adds a child.
  it('keeps Tab in its input, and gives the focus back to the outline row on Escape', async () => {
    const { page } = await session.start();
    await row(page, 'Operations').click();
    await page.keyboard.press('Control+k');
    const input = page.locator('.qv-palette__input');
    await expect.poll(() => input.evaluate((el) => el === document.activeElement)).toBe(true);
    for (const key of ['Tab', 'Tab', 'Shift+Tab', 'Tab']) await page.keyboard.press(key);
    expect(await input.evaluate((el) => el === document.activeElement)).toBe(true);
    expect(await boxCount(page)).toBe(43);
    await page.keyboard.press('Escape');
    await expect.poll(() => page.locator('.qv-palette').count()).toBe(0);
    expect(await row(page, 'Operations').evaluate((el) => el.contains(document.activeElement))).toBe(true);
  });

  it('never runs a command on an Enter that belongs to an input method', async () => {
    const { page } = await session.start();
    const cdp = await page.context().newCDPSession(page);
    await page.keyboard.press('Control+k');
    const input = page.locator('.qv-palette__input');
    await cdp.send('Input.imeSetComposition', { text: 'tog', selectionStart: 3, selectionEnd: 3 });
    await expect.poll(() => input.inputValue()).toBe('tog');
    // The Enter that confirms the composition reaches the page as key code 229.
    await cdp.send('Input.dispatchKeyEvent', {
      type: 'rawKeyDown',
      key: 'Enter',
      code: 'Enter',
      windowsVirtualKeyCode: 229,
    });
    await cdp.send('Input.dispatchKeyEvent', {
      type: 'keyUp',
      key: 'Enter',
      code: 'Enter',
      windowsVirtualKeyCode: 229,
    });
    await cdp.send('Input.insertText', { text: 'tog' });
    expect(await page.locator('.qv-palette').count()).toBe(1);
    expect(await page.locator('.qv-outline').count()).toBe(1);
    expect(await input.inputValue()).toBe('tog');
    await page.keyboard.press('Enter'); // a plain Enter runs the first match
    await expect.poll(() => page.locator('.qv-palette').count()).toBe(0);
  });
});

async function openFile(page: Page, name: string, content: string): Promise<void> {
  await page.getByRole('button', { name: /^Open/ }).click();
  const [chooser] = await Promise.all([
    page.waitForEvent('filechooser'),
    page.getByText('Open from disk…').click(),
  ]);
  await chooser.setFiles({ name, mimeType: 'application/json', buffer: Buffer.from(content) });
}

// One topic holding a 500 px image: zoomed in, its box is larger than the viewport.
const PICTURE_MAP = JSON.stringify({
  version: 1,
  id: 'doc_bigpicture',
  title: 'Picture',
  rootId: 'r',
  nodes: {
    r: {
      id: 'r',
      parentId: null,
      text: 'Big picture',
      children: [],
      image: {
        src: 'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGNoaPgPAAODAgAApfuJAAAAAElFTkSuQmCC',
        naturalWidth: 500,
        naturalHeight: 500,
        displayWidth: 500,
      },
      meta: { createdAt: 1, updatedAt: 1 },
    },
  },
  connectors: [],
  layout: { mode: 'map' },
  theme: { preset: 'light' },
  meta: { createdAt: 1, updatedAt: 1, appVersion: '0.1.0' },
});

/** A main root with 99 branches of 100 topics each, "topic 0" to "topic 9899". */
function tenThousandTopics(): string {
  const meta = { createdAt: 1, updatedAt: 1 };
  const nodes: Record<string, unknown> = {};
  const branches: string[] = [];
  let n = 0;
  for (let b = 0; b < 99; b++) {
    const children: string[] = [];
    for (let k = 0; k < 100; k++, n++) {
      children.push(`t${n}`);
      nodes[`t${n}`] = { id: `t${n}`, parentId: `b${b}`, text: `topic ${n}`, children: [], meta };
    }
    branches.push(`b${b}`);
    nodes[`b${b}`] = { id: `b${b}`, parentId: 'r', text: `branch ${b}`, children, meta };
  }
  nodes.r = { id: 'r', parentId: null, text: 'Ten thousand', children: branches, meta };
  return JSON.stringify({ ...JSON.parse(PICTURE_MAP), id: 'doc_tenthousand', rootId: 'r', nodes });
}

describe('the search bar', () => {
  it('brings the hits of a 10,000-topic map into view as the query is typed and stepped through', async () => {
    const { page } = await session.start();
    await openFile(page, 'large.qvplan', tenThousandTopics());
    await expect
      .poll(() => page.locator('.qv-statusbar').textContent(), { timeout: 30_000 })
      .toContain('Nodes 10000');
    await page.keyboard.press('Control+f');
    await page.locator('.qv-search__input').pressSequentially('topic 5');
    await expect.poll(() => page.locator('.qv-search__count').textContent()).toMatch(/^1 \/ \d+$/);
    const hit = page.locator('.qv-node.is-search-current');
    await expect.poll(() => hit.count()).toBe(1);
    const viewport = (await page.locator('.qv-viewport').boundingBox())!;
    const box = (await hit.boundingBox())!;
    expect(box.y).toBeGreaterThanOrEqual(viewport.y + 39);
    expect(box.y + box.height).toBeLessThanOrEqual(viewport.y + viewport.height - 39);
    for (let i = 0; i < 30; i++) await page.keyboard.press('Enter');
    await expect.poll(() => page.locator('.qv-search__count').textContent()).toMatch(/^31 \/ \d+$/);
  });

  it('keeps a hit larger than the viewport on the margin while the view zooms in', async () => {
    const { page } = await session.start();
    await openFile(page, 'picture.qvplan', PICTURE_MAP);
    await expect.poll(() => page.locator('.qv-node__text').first().textContent()).toBe('Big picture');
    await page.keyboard.press('Control+f');
    await page.locator('.qv-search__input').pressSequentially('picture');
    await expect.poll(() => page.locator('.qv-search__count').textContent()).toBe('1 / 1');

    const viewport = (await page.locator('.qv-viewport').boundingBox())!;
    await page.mouse.move(viewport.x + viewport.width / 2, viewport.y + viewport.height / 2);
    await page.keyboard.down('Control');
    for (let i = 0; i < 8; i++) await page.mouse.wheel(0, -100);
    await page.keyboard.up('Control');

    const hit = page.locator('.qv-node.is-search-current');
    await expect.poll(async () => (await viewState(page)).scale).toBeCloseTo(1 / 0.92 ** 8, 5);
    const corner = async () => {
      const box = (await hit.boundingBox())!;
      // Larger than the room between the 40 px margins on both axes.
      expect(box.width).toBeGreaterThan(viewport.width - 80);
      expect(box.height).toBeGreaterThan(viewport.height - 80);
      return [Math.round(box.x - viewport.x), Math.round(box.y - viewport.y)];
    };
    expect(await corner()).toEqual([40, 40]);
    await page.locator('.qv-search__input').pressSequentially(' ');
    expect(await corner()).toEqual([40, 40]);
  });

  it('counts, wraps, says "No match", and Ctrl+F hides it keeping the query and marks', async () => {
    const { page } = await session.start();
    await page.keyboard.press('Control+f');
    const input = page.locator('.qv-search__input');
    const count = page.locator('.qv-search__count');
    await input.fill('operations');
    await expect.poll(() => count.textContent()).toBe('1 / 1');
    await input.fill('zzqq');
    await expect.poll(() => count.textContent()).toBe('No match');
    await input.fill('a');
    const total = Number((await count.textContent())!.split(' / ')[1]);
    expect(total).toBeGreaterThan(3);
    await page.keyboard.press('Enter');
    await expect.poll(() => count.textContent()).toBe(`2 / ${total}`);
    await page.keyboard.press('Shift+Enter');
    await page.keyboard.press('Shift+Enter');
    await expect.poll(() => count.textContent()).toBe(`${total} / ${total}`);
    const scale = (await viewState(page)).scale;
    await page.keyboard.press('Enter');
    await expect.poll(() => count.textContent()).toBe(`1 / ${total}`);
    expect((await viewState(page)).scale).toBe(scale);

    await page.keyboard.press('Control+f');
    await expect.poll(() => page.locator('.qv-search').count()).toBe(0);
    expect(await page.locator('.qv-node.is-search-hit').count()).toBe(total);
    await page.keyboard.press('Control+f');
    await expect.poll(() => input.inputValue()).toBe('a');
    await page.keyboard.press('Escape');
    await expect.poll(() => page.locator('.qv-node.is-search-hit').count()).toBe(0);
  });
});

describe('the inspector, note popover and link editor', () => {
  it('edits the text and icon of the primary topic; Escape closes only the picker; its button closes the column', async () => {
    const { page } = await session.start();
    await topic(page, 'Operations').click();
    await page.getByRole('button', { name: 'Node properties' }).click();
    const text = page.locator('.qv-inspector__textarea').first();
    await text.fill('Ops from inspector');
    await expect.poll(() => topic(page, 'Ops from inspector').count()).toBe(1);

    await page.locator('.qv-icon-trigger').click();
    await expect.poll(() => page.locator('.qv-icon-picker').count()).toBe(1);
    await page.keyboard.press('Escape');
    await expect.poll(() => page.locator('.qv-icon-picker').count()).toBe(0);
    expect(await page.locator('.qv-inspector').count()).toBe(1);
    await page.locator('.qv-icon-trigger').click();
    await page.locator('.qv-icon-picker__cell').first().click();
    const icon = await page.locator('.qv-icon-trigger__preview').textContent();
    expect(icon).toBeTruthy();
    await expect
      .poll(() => topic(page, 'Ops from inspector').locator('.qv-node__icon').textContent())
      .toBe(icon);
    await page.locator('.qv-inspector__close').click();
    await expect.poll(() => page.locator('.qv-inspector').count()).toBe(0);
  });

  it('saves a note from its popover and inserts a link from the topic editor', async () => {
    const { page } = await session.start();
    await topic(page, 'Operations').click();
    await page.keyboard.press('Control+Shift+M');
    const area = page.locator('.qv-note-popover__textarea');
    await area.fill('remember the budget');
    await page.keyboard.press('Escape'); // cancel: nothing written
    await expect.poll(() => page.locator('.qv-note-popover').count()).toBe(0);
    await page.keyboard.press('Control+f');
    await page.locator('.qv-search__input').fill('remember');
    await expect.poll(() => page.locator('.qv-search__count').textContent()).toBe('No match');
    await page.keyboard.press('Escape');

    await topic(page, 'Operations').click();
    await page.keyboard.press('Control+Shift+M');
    await area.fill('remember the budget');
    await page.keyboard.press('Control+Enter');
    await expect.poll(() => page.locator('.qv-note-popover').count()).toBe(0);
    await page.keyboard.press('Control+f');
    await page.locator('.qv-search__input').fill('remember');
    await expect.poll(() => page.locator('.qv-search__count').textContent()).toBe('1 / 1');
    await page.keyboard.press('Escape');

    await topic(page, 'Operations').click();
    await page.keyboard.press('F2');
    await page.keyboard.press('Control+a');
    await page.keyboard.press('Control+k');
    const url = page.locator('.qv-link-editor__input').first();
    await expect.poll(() => url.evaluate((el) => el === document.activeElement)).toBe(true);
    await url.fill('https://example.test/ops');
    await page.keyboard.press('Enter');
    await expect.poll(() => page.locator('.qv-link-editor').count()).toBe(0);
    await page.keyboard.press('Escape');
    await expect.poll(() => page.locator('.qv-node a[data-link]').count()).toBe(1);
    expect(await page.locator('.qv-node a[data-link]').textContent()).toBe('Operations');
  });
});

describe('typing into the panels', () => {
  // Keys that would add, delete, edit, select, undo, fit or move in the canvas.
  const CANVAS_KEYS = ['Tab', 'Shift+Tab', 'Delete', 'Backspace', ' ', 'ArrowLeft', 'ArrowDown', 'F2'];
  const FIELD_KEYS = ['Control+a', 'Control+z', 'Control+0', 'Control+s', 'x', '?'];

  it('reaches no canvas action from any panel field', async () => {
    const { page } = await session.start();
    await topic(page, 'Operations').click();
    await page.getByRole('button', { name: 'Node properties' }).click();
    const state = async () => ({
      boxes: await boxCount(page),
      selected: (await selectedTexts(page)).length,
      editing: await page.locator('.qv-node.is-editing').count(),
      view: await viewState(page),
      help: await page.locator('.qv-shortcuts').count(),
    });
    const fields: [string, () => Promise<Locator>][] = [
      [
        'search',
        async () => {
          await page.keyboard.press('Control+f');
          return page.locator('.qv-search__input');
        },
      ],
      [
        'note popover',
        async () => {
          await page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
          await page.keyboard.press('Control+Shift+M');
          return page.locator('.qv-note-popover__textarea');
        },
      ],
      [
        'outline rename',
        async () => {
          await row(page, 'Operations').dblclick();
          return page.locator('.qv-outline__edit');
        },
      ],
      ['inspector text', async () => page.locator('.qv-inspector__textarea').first()],
      ['inspector note', async () => page.locator('.qv-inspector__textarea').last()],
      [
        'palette',
        async () => {
          await page.keyboard.press('Control+k');
          return page.locator('.qv-palette__input');
        },
      ],
      [
        'link editor',
        async () => {
          await page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
          await page.keyboard.press('F2');
          await page.keyboard.press('Control+a');
          await page.keyboard.press('Control+k');
          return page.locator('.qv-link-editor__input').first();
        },
      ],
    ];
    for (const [name, open] of fields) {
      const field = await open();
      await field.focus();
      const before = await state();
      for (const key of name === 'outline rename' ? FIELD_KEYS : [...CANVAS_KEYS, ...FIELD_KEYS]) {
        await field.focus();
        await page.keyboard.press(key);
      }
      expect({ name, ...(await state()) }).toEqual({ name, ...before });
      await page.keyboard.press('Escape');
    }
  });
});

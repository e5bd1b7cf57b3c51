// What the page keeps in local storage between runs: recent files, the autosave, snapshots and preferences.
import { randomBytes } from 'node:crypto';
import { gunzipSync } from 'node:zlib';
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import type { OpenPageOptions } from './browser';
import { editorSession } from './session';
import { topic } from './editorPage';

const session = editorSession();

const AUTOSAVE_KEY = 'qv_plan:autosave:v1';
const RECENT_KEY = 'qv_plan:recent:v1';
const SETTINGS_KEY = 'qv_plan:settings:v1';
const snapKey = (docId: string) => `qv_plan:snap:${docId}`;

function start(options: OpenPageOptions = {}) {
  return session.start({
    ...options,
    storage: { 'qv_plan:locale:v1': 'en', ...options.storage },
  });
}

const settingsRecord = (autosaveIntervalMs: number) =>
  JSON.stringify({ autosaveIntervalMs, nodeFontSizePx: 14, recentLimit: 10 });

function documentJson(id: string, title: string, children: string[] = []): string {
  const meta = { createdAt: 1, updatedAt: 1 };
  const nodes: Record<string, unknown> = {
    n_root: { id: 'n_root', parentId: null, text: title, children: children.map((_, i) => `n_${i}`), meta },
  };
  children.forEach((text, i) => {
    nodes[`n_${i}`] = { id: `n_${i}`, parentId: 'n_root', text, children: [], meta };
  });
  return JSON.stringify({
    version: 1,
    id,
    title,
    rootId: 'n_root',
    nodes,
    connectors: [],
    layout: { mode: 'map' },
    theme: { preset: 'light' },
    meta: { createdAt: 1, updatedAt: 1, appVersion: '0.1.0' },
  });
}

async function openFromDisk(page: Page, name: string, content: string): Promise<void> {
  await page.getByRole('button', { name: /^Open/ }).click();
  const [chooser] = await Promise.all([
    page.waitForEvent('filechooser'),
    page.getByText('Open from disk…').click(),
  ]);
  await chooser.setFiles({ name, mimeType: 'application/json', buffer: Buffer.from(content) });
}

async function save(page: Page): Promise<void> {
  const download = page.waitForEvent('download');
  await page.getByRole('button', { name: 'Save', exact: true }).click();
  await download;
}

async function renameActiveTab(page: Page, title: string): Promise<void> {
  await page.locator('.qv-tab.is-active').dblclick();
  await page.locator('.qv-tab__edit').fill(title);
  await page.keyboard.press('Enter');
}

const activeTitle = (page: Page) => page.locator('.qv-tab.is-active').getAttribute('title');
const stored = (page: Page, key: string) => page.evaluate((k) => localStorage.getItem(k), key);
const storedJson = async <T>(page: Page, key: string): Promise<T | null> => {
  const text = await stored(page, key);
  return text === null ? null : (JSON.parse(text) as T);
};

/** Makes `setItem` refuse, as a full quota does, for keys starting with any of the prefixes. */
async function refuseWrites(page: Page, prefixes: string[]): Promise<void> {
  await page.evaluate((list) => {
    const w = window as unknown as { __refused?: string[]; __realSetItem?: Storage['setItem'] };
    w.__refused = list;
    if (w.__realSetItem) return;
    const real = Storage.prototype.setItem;
    w.__realSetItem = real;
    Storage.prototype.setItem = function (this: Storage, key: string, value: string) {
      if ((w.__refused ?? []).some((prefix) => key.startsWith(prefix))) {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      }
      real.call(this, key, value);
    };
  }, prefixes);
}

function warnings(page: Page): string[] {
  const seen: string[] = [];
  page.on('console', (msg) => {
    if (msg.type() === 'warning') seen.push(msg.text());
  });
  return seen;
}

async function openSettings(page: Page) {
  await page.getByRole('button', { name: 'Preferences' }).click();
  return page.getByRole('dialog', { name: 'Preferences' });
}

async function historyRows(page: Page): Promise<string[]> {
  return page
    .locator('.qv-history__row')
    .evaluateAll((rows) =>
      rows.map(
        (row) =>
          `${row.querySelector('.qv-history__reason')?.className.split('--')[1]}:${row.querySelector('.qv-history__row-doctitle')?.textContent}`,
      ),
    );
}

describe('recent files', () => {
  it('records opened and saved documents and reopens one from its cached copy after a reload', async () => {
    const { page } = await start();
    await openFromDisk(page, 'roadmap.qvplan', documentJson('d_roadmap', 'Roadmap', ['Q1', 'Q2']));
    await expect.poll(() => activeTitle(page)).toBe('Roadmap');
    await renameActiveTab(page, 'Roadmap 2');
    await save(page);
    // The entry is written once the encoder's worker has made its copy, a moment after the save.
    const entries = async () =>
      (
        await storedJson<{
          entries: { id: string; title: string; source: string; content?: string }[];
        }>(page, RECENT_KEY)
      )?.entries.map((e) => [e.id, e.title, e.source]);
    await expect.poll(entries).toEqual([['d_roadmap', 'Roadmap 2', 'save']]);

    await page.reload();
    await page.locator('.qv-node').first().waitFor();
    await page.getByRole('button', { name: /^Open/ }).click();
    const row = page.locator('.qv-recent-row__main', { hasText: 'Roadmap 2' });
    await expect.poll(() => row.textContent()).toMatch(/just now · 3 nodes · \d+ B/);
    await row.click();
    await expect.poll(() => activeTitle(page)).toBe('Roadmap 2');
    expect(await topic(page, 'Q2').count()).toBe(1);
  });
});

describe('autosave and recovery', () => {
  it('writes on its period, offers the document at the next start and opens it dirty on OK', async () => {
    const { page, dialogs } = await start({ answerDialogs: 'accept' });
    const settings = await openSettings(page);
    await settings.getByRole('button', { name: 'Every 5s' }).click();
    await settings.getByRole('button', { name: 'Done' }).click();
    expect(JSON.parse((await stored(page, SETTINGS_KEY))!).autosaveIntervalMs).toBe(5000);
    await renameActiveTab(page, 'Edited before the crash');
    await expect
      .poll(async () => (await storedJson<{ doc: { title: string } }>(page, AUTOSAVE_KEY))?.doc.title, {
        timeout: 12_000,
      })
      .toBe('Edited before the crash');

    await page.reload();
    await expect.poll(() => activeTitle(page)).toBe('Edited before the crash');
    // The unsaved tab makes leaving ask first; then the new start offers the record.
    expect(dialogs.map((d) => d.type)).toEqual(['beforeunload', 'confirm']);
    expect(dialogs[1].message).toMatch(/^An auto-saved document "Edited before the crash" from .* was found/);
    expect(await page.locator('.qv-tab.is-active.is-dirty').count()).toBe(1);
    // OK keeps the record until a save or another document replaces it.
    expect(await stored(page, AUTOSAVE_KEY)).not.toBeNull();
  });

  it('writes when the page goes away even with the period off; Cancel at the prompt discards it', async () => {
    const { page, dialogs } = await start({
      answerDialogs: 'dismiss',
      storage: { [SETTINGS_KEY]: settingsRecord(0) },
    });
    await renameActiveTab(page, 'Written on leaving');
    expect(await stored(page, AUTOSAVE_KEY)).toBeNull();
    await page.reload();
    await expect.poll(() => dialogs.length).toBe(2);
    expect(dialogs[0].type).toBe('beforeunload');
    expect(dialogs[1].message).toContain('"Written on leaving"');
    expect(await activeTitle(page)).not.toBe('Written on leaving');
    expect(await stored(page, AUTOSAVE_KEY)).toBeNull();
  });

  it('a refused write keeps the old record and the change, and the next change is written', async () => {
    const { page } = await start({ storage: { [SETTINGS_KEY]: settingsRecord(5000) } });
    const warned = warnings(page);
    await renameActiveTab(page, 'First');
    await expect.poll(() => stored(page, AUTOSAVE_KEY), { timeout: 12_000 }).toContain('"First"');
    await refuseWrites(page, [AUTOSAVE_KEY]);
    await renameActiveTab(page, 'Second');
    await expect.poll(() => warned.join('\n'), { timeout: 12_000 }).toContain('[autosave] write failed');
    expect(await stored(page, AUTOSAVE_KEY)).toContain('"First"');
    await refuseWrites(page, []);
    // Unchanged, the refused map is not written again by the period; its next change is.
    await renameActiveTab(page, 'Third');
    await expect.poll(() => stored(page, AUTOSAVE_KEY), { timeout: 12_000 }).toContain('"Third"');
  });
});

describe('a map too large for the storage', () => {
  // About 16 MB: eighty topics with long notes, beyond the 10 MB this browser keeps for the page.
  function largeDocumentJson(id: string, title: string): string {
    const doc = JSON.parse(
      documentJson(
        id,
        title,
        Array.from({ length: 80 }, (_, i) => `Topic ${i}`),
      ),
    );
    for (let i = 0; i < 80; i += 1) doc.nodes[`n_${i}`].note = `${i} `.repeat(100_000).slice(0, 200_000);
    return JSON.stringify(doc);
  }

  /** Counts the autosave's attempts, refused or not. */
  async function countAutosaveWrites(page: Page): Promise<() => Promise<number>> {
    await page.evaluate((key) => {
      const w = window as unknown as { __autosaveWrites: number };
      w.__autosaveWrites = 0;
      const real = Storage.prototype.setItem;
      Storage.prototype.setItem = function (this: Storage, k: string, value: string) {
        if (k === key) w.__autosaveWrites += 1;
        real.call(this, k, value);
      };
    }, AUTOSAVE_KEY);
    return () => page.evaluate(() => (window as unknown as { __autosaveWrites: number }).__autosaveWrites);
  }

  it('tells once per document, without a modal, that it has no crash copy', async () => {
    const { page, dialogs } = await start({ storage: { [SETTINGS_KEY]: settingsRecord(5000) } });
    const warned = warnings(page);
    const attempts = await countAutosaveWrites(page);
    const notice = page.locator('.qv-crash-copy-notice');
    await openFromDisk(page, 'large.qvplan', largeDocumentJson('d_large', 'Large plan'));
    // Opening clears the record and the change; the edit after it is what the autosave writes. Reading
    // and drawing 16 MB takes a busy machine seconds.
    await expect.poll(() => activeTitle(page), { timeout: 15_000 }).toBe('Large plan');
    await renameActiveTab(page, 'Large plan, edited');
    await expect
      .poll(() => notice.textContent(), { timeout: 12_000 })
      .toContain('"Large plan, edited" has no crash copy');
    expect(await notice.getAttribute('role')).toBe('status');
    expect(warned.join('\n')).toContain('[autosave] write failed');
    await notice.getByRole('button', { name: 'Close' }).click();
    expect(await notice.count()).toBe(0);

    // The next refused write of the same document says nothing again.
    const before = await attempts();
    await renameActiveTab(page, 'Large plan, edited again');
    await expect.poll(attempts, { timeout: 12_000 }).toBeGreaterThan(before);
    expect(await notice.count()).toBe(0);

    await openFromDisk(page, 'other.qvplan', largeDocumentJson('d_other', 'Other plan'));
    await expect.poll(() => activeTitle(page), { timeout: 15_000 }).toBe('Other plan');
    await renameActiveTab(page, 'Other plan, edited');
    await expect
      .poll(() => notice.textContent(), { timeout: 12_000 })
      .toContain('"Other plan, edited" has no crash copy');
    expect(dialogs).toEqual([]);
    expect(await stored(page, AUTOSAVE_KEY)).toBeNull();
  });
});

describe('history snapshots', () => {
  it('lists the opened and saved versions and restores one, backing up the current document first', async () => {
    const { page } = await start();
    await openFromDisk(page, 'plan.qvplan', documentJson('d_plan', 'Plan', ['Draft']));
    await expect.poll(() => activeTitle(page)).toBe('Plan');
    await renameActiveTab(page, 'Plan revised');
    await save(page);
    await renameActiveTab(page, 'Plan unsaved');

    await page.keyboard.press('Control+Shift+H');
    const dialog = page.getByRole('dialog', { name: 'History Snapshots' });
    await expect.poll(() => historyRows(page)).toEqual(['manual:Plan revised', 'open:Plan']);
    await dialog.locator('.qv-history__row', { hasText: 'Document Opened' }).getByText('Restore').click();
    await expect.poll(() => dialog.count()).toBe(0);
    expect(await activeTitle(page)).toBe('Plan');
    expect(await page.locator('.qv-tab.is-active.is-dirty').count()).toBe(0);

    await page.getByRole('button', { name: 'History snapshots (Ctrl+Shift+H)' }).click();
    await expect
      .poll(() => historyRows(page))
      .toEqual(['pre-restore:Plan unsaved', 'manual:Plan revised', 'open:Plan']);
    await page.keyboard.press('Escape');
    expect(await dialog.count()).toBe(0);
  });

  it('a restore whose backup cannot be stored does not go ahead and says why', async () => {
    const { page, dialogs } = await start();
    await openFromDisk(page, 'plan.qvplan', documentJson('d_plan', 'Plan'));
    await expect.poll(() => activeTitle(page)).toBe('Plan');
    await renameActiveTab(page, 'Keep me');
    await expect.poll(() => stored(page, snapKey('d_plan'))).not.toBeNull();
    const before = await stored(page, snapKey('d_plan'));
    await refuseWrites(page, ['qv_plan:snap:']);
    await page.keyboard.press('Control+Shift+H');
    await page.locator('.qv-history__row').getByText('Restore').click();
    await expect
      .poll(() => dialogs.map((d) => d.message))
      .toEqual([expect.stringMatching(/^Failed to save: .+/)]);
    expect(await activeTitle(page)).toBe('Keep me');
    expect(await page.locator('.qv-tab.is-active.is-dirty').count()).toBe(1);
    expect(await stored(page, snapKey('d_plan'))).toBe(before);
  });

  it('a save whose recent entry and snapshot are refused still saves, keeping what was stored', async () => {
    const { page } = await start();
    await openFromDisk(page, 'plan.qvplan', documentJson('d_plan', 'Plan'));
    await expect.poll(() => activeTitle(page)).toBe('Plan');
    await expect.poll(() => stored(page, snapKey('d_plan'))).not.toBeNull();
    await expect.poll(() => stored(page, RECENT_KEY)).not.toBeNull();
    const [recentBefore, snapsBefore] = [
      await stored(page, RECENT_KEY),
      await stored(page, snapKey('d_plan')),
    ];
    await refuseWrites(page, [RECENT_KEY, 'qv_plan:snap:']);
    await renameActiveTab(page, 'Saved anyway');
    await save(page);
    await expect.poll(() => page.locator('.qv-tab.is-dirty').count()).toBe(0);
    expect(await stored(page, RECENT_KEY)).toBe(recentBefore);
    expect(await stored(page, snapKey('d_plan'))).toBe(snapsBefore);
  });
});

describe('snapshots when the storage is full', () => {
  interface StoredRow {
    id: string;
    savedAt: number;
  }

  /**
   * Fills the page's storage to its last few characters with lists of 20 old snapshots of other maps,
   * their times interleaved over the last 60 days; gives the keys filled.
   */
  function fillWithOldSnapshots(page: Page): Promise<string[]> {
    return page.evaluate(() => {
      const day = 86_400_000;
      const start = Date.now() - 60 * day;
      const payload = (chars: number) => 'A'.repeat(chars);
      const row = (map: number, i: number, chars: number) => ({
        id: `snap_old_${map}_${i}`,
        docId: `d_old_${map}`,
        savedAt: start + (i * 10 + map) * 3 * 3_600_000,
        reason: 'open',
        title: `Old map ${map}`,
        nodeCount: 3,
        sizeBytes: chars,
        payload: payload(chars),
      });
      const keys: string[] = [];
      for (let map = 0; ; map += 1) {
        const key = `qv_plan:snap:d_old_${map}`;
        const rows = Array.from({ length: 20 }, (_, i) => row(map, 19 - i, 40_000));
        try {
          localStorage.setItem(key, JSON.stringify(rows));
          keys.push(key);
          continue;
        } catch {
          // The last list takes what room is left, down to a few characters.
        }
        const last: ReturnType<typeof row>[] = [];
        for (let chars = 40_000; chars >= 16;) {
          // Newest first, as stored lists are.
          const next = [...last, row(map, 19 - last.length, chars)];
          try {
            localStorage.setItem(key, JSON.stringify(next));
            last.push(next[next.length - 1]);
          } catch {
            chars = Math.floor(chars / 2);
          }
        }
        if (last.length > 0) keys.push(key);
        return keys;
      }
    });
  }

  it("opening a map keeps its snapshot: the other maps' oldest ones make room, the newer stay", async () => {
    const { page } = await start();
    const keys = await fillWithOldSnapshots(page);
    expect(keys.length).toBeGreaterThan(3);
    const listOf = async (key: string) => (await storedJson<StoredRow[]>(page, key)) ?? [];
    const before = await Promise.all(keys.map(listOf));

    const topics = Array.from({ length: 120 }, (_, i) => `Topic ${i}`);
    await openFromDisk(page, 'fresh.qvplan', documentJson('d_fresh', 'Fresh', topics));
    await expect.poll(() => activeTitle(page)).toBe('Fresh');
    await expect.poll(async () => (await listOf(snapKey('d_fresh'))).map((s) => s.id)).toHaveLength(1);

    const after = await Promise.all(keys.map(listOf));
    const keptIds = new Set(after.flat().map((s) => s.id));
    const dropped = before.flat().filter((s) => !keptIds.has(s.id));
    const kept = before.flat().filter((s) => keptIds.has(s.id));
    expect(dropped.length).toBeGreaterThan(0);
    expect(Math.max(...dropped.map((s) => s.savedAt))).toBeLessThan(Math.min(...kept.map((s) => s.savedAt)));
    // Every other map keeps at least its newest snapshot.
    const newestOf = (list: StoredRow[]) => list.reduce((a, b) => (b.savedAt > a.savedAt ? b : a)).id;
    for (const [i, list] of after.entries()) expect(list.map((s) => s.id)).toContain(newestOf(before[i]));
  });

  it('a map larger than all the room says so in its history, and no other snapshot is lost for it', async () => {
    const { page } = await start();
    const others = JSON.stringify([
      {
        id: 'snap_o2',
        docId: 'd_o',
        savedAt: Date.now() - 1000,
        reason: 'open',
        title: 'O',
        nodeCount: 1,
        sizeBytes: 1,
        payload: 'AA',
      },
      {
        id: 'snap_o1',
        docId: 'd_o',
        savedAt: Date.now() - 2000,
        reason: 'open',
        title: 'O',
        nodeCount: 1,
        sizeBytes: 1,
        payload: 'AA',
      },
    ]);
    await page.evaluate((text) => localStorage.setItem('qv_plan:snap:d_o', text), others);
    // Notes that do not compress: their snapshot alone is larger than the storage this browser keeps.
    const doc = JSON.parse(documentJson('d_huge', 'Huge', ['Photos']));
    doc.nodes.n_0.note = randomBytes(9_000_000).toString('base64');
    await openFromDisk(page, 'huge.qvplan', JSON.stringify(doc));
    await expect.poll(() => activeTitle(page), { timeout: 15_000 }).toBe('Huge');

    await page.keyboard.press('Control+Shift+H');
    const dialog = page.getByRole('dialog', { name: 'History Snapshots' });
    await expect
      .poll(() => dialog.locator('.qv-history__empty').textContent(), { timeout: 15_000 })
      .toBe("No snapshots yetThis map is too large to keep snapshots in the browser's storage");
    expect(await stored(page, snapKey('d_huge'))).toBeNull();
    expect(await stored(page, 'qv_plan:snap:d_o')).toBe(others);
  });

  it("a ninth map of 1.5 MB keeps its snapshot once eight fill the storage: the others' newest make room", async () => {
    const { page } = await start();
    // Notes that do not compress, so each snapshot holds about as much as its map.
    const mapText = (n: number) => {
      const doc = JSON.parse(documentJson(`d_map${n}`, `Map ${n}`, ['Notes']));
      doc.nodes.n_0.note = randomBytes(1_100_000).toString('base64');
      return JSON.stringify(doc);
    };
    for (let n = 1; n <= 8; n += 1) {
      await openFromDisk(page, `map${n}.qvplan`, mapText(n));
      await expect.poll(() => activeTitle(page), { timeout: 15_000 }).toBe(`Map ${n}`);
      await save(page);
    }
    await openFromDisk(page, 'map9.qvplan', mapText(9));
    await expect.poll(() => activeTitle(page), { timeout: 15_000 }).toBe('Map 9');

    // The "open" snapshot is stored after the map's first frame, and the dialog lists what is stored.
    await expect.poll(() => stored(page, snapKey('d_map9')), { timeout: 15_000 }).not.toBeNull();
    await page.keyboard.press('Control+Shift+H');
    const dialog = page.getByRole('dialog', { name: 'History Snapshots' });
    await expect.poll(() => historyRows(page), { timeout: 15_000 }).toEqual(['open:Map 9']);
    expect(await dialog.textContent()).not.toContain('too large');
    expect(await dialog.textContent()).not.toContain('could not be kept');
    // The maps before it gave up their snapshots for it, the oldest first.
    const kept = await page.evaluate(() =>
      Object.keys(localStorage)
        .filter((key) => key.startsWith('qv_plan:snap:'))
        .map((key) => key.slice('qv_plan:snap:'.length))
        .sort(),
    );
    expect(kept).toContain('d_map9');
    expect(kept).toContain('d_map8');
    expect(kept).not.toContain('d_map1');
  });
});

describe('the stored copies of a save', () => {
  interface StoredSnapshot {
    reason: string;
    savedAt: number;
    sizeBytes: number;
    payload: string;
  }
  interface StoredRecent {
    entries: { id: string; size: number; content?: string }[];
  }

  it("are made in the page policy's worker: the gzip header and base64 as stored, the indented file text", async () => {
    const { page } = await start();
    await openFromDisk(page, 'plan.qvplan', documentJson('d_plan', 'Plan', ['Draft', '计划 🌱 "quoted"']));
    await expect.poll(() => activeTitle(page)).toBe('Plan');
    await renameActiveTab(page, 'Plan saved');
    await save(page);
    const manual = async () =>
      (await storedJson<StoredSnapshot[]>(page, snapKey('d_plan')))?.find((s) => s.reason === 'manual');
    await expect.poll(manual).toBeDefined();
    await expect
      .poll(async () => (await storedJson<StoredRecent>(page, RECENT_KEY))?.entries[0]?.content ?? '')
      .toContain('Plan saved');

    const snapshot = (await manual())!;
    expect(snapshot.payload).toMatch(/^[A-Za-z0-9+/]+={0,2}$/);
    const gz = Buffer.from(snapshot.payload, 'base64');
    expect(gz.length).toBe(snapshot.sizeBytes);
    expect([...gz.subarray(0, 4)]).toEqual([0x1f, 0x8b, 8, 0]);
    expect(gz.readUInt32LE(4)).toBe(Math.floor(snapshot.savedAt / 1000));
    expect([gz[8], gz[9]]).toEqual([0, 3]);
    const text = gunzipSync(gz).toString('utf8');
    const [entry] = (await storedJson<StoredRecent>(page, RECENT_KEY))!.entries;
    expect(entry.content).toBe(text);
    expect(entry.size).toBe(Buffer.byteLength(text));
    expect(text).toBe(JSON.stringify(JSON.parse(text), null, 2));
    expect(JSON.parse(text)).toMatchObject({ id: 'd_plan', title: 'Plan saved' });
    expect(text).toContain('计划 🌱 \\"quoted\\"');
    // The encoding ran in the worker the page's policy admits, not in the page.
    expect(page.workers().map((worker) => new URL(worker.url()).pathname)).toEqual([
      expect.stringMatching(/\/assets\/documentEncoding\.worker-[\w-]+\.js$/),
    ]);
  });
});

describe('preferences', () => {
  it('apply at once: the topic font size with the layout, the language, and the recent-list length', async () => {
    const entries = Array.from({ length: 8 }, (_, i) => ({
      id: `d_${i}`,
      title: `Doc ${i}`,
      name: `doc${i}.qvplan`,
      size: 10,
      nodeCount: 1,
      savedAt: Date.now() - i * 60_000,
      source: 'open',
    }));
    const { page } = await start({ storage: { [RECENT_KEY]: JSON.stringify({ entries }) } });
    const root = page.locator('.qv-node.is-root');
    const child = page.locator('.qv-node:not(.is-root)').first();
    const fontOf = (el: typeof root) => el.evaluate((node) => getComputedStyle(node).fontSize);
    const [childFont, childBox] = [await fontOf(child), await child.boundingBox()];
    expect(childFont).toBe('14px');

    const settings = await openSettings(page);
    await settings.getByRole('button', { name: '18 px' }).click();
    await expect.poll(() => fontOf(child)).toBe('18px');
    expect(await fontOf(root)).toBe('20px');
    // The boxes are measured again and the layout moves the topics apart.
    await expect.poll(async () => (await child.boundingBox())!.height).toBeGreaterThan(childBox!.height);
    await expect.poll(async () => (await child.boundingBox())!.x).not.toBe(childBox!.x);

    await settings.getByRole('button', { name: '5 items', exact: true }).click();
    expect((await storedJson<{ entries: unknown[] }>(page, RECENT_KEY))?.entries).toHaveLength(5);

    await settings.getByRole('button', { name: '中文' }).click();
    await expect.poll(() => page.locator('.qv-settings__title').textContent()).toBe('偏好设置');
    expect(await page.getByRole('button', { name: /^打开/ }).count()).toBe(1);

    await page.reload();
    await page.locator('.qv-node').first().waitFor();
    expect(await fontOf(page.locator('.qv-node:not(.is-root)').first())).toBe('18px');
  });
});

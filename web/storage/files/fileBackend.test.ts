// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import { createDocStore, parseDocument, serializeDocument, type DocStore } from '../../model';
import { chooseFileBackend } from './chooseFileBackend';
import type { FileBackend } from './fileBackend';

type Invoke = (
  command: string,
  args?: unknown,
  options?: { headers?: Record<string, string> },
) => Promise<unknown>;

const globalWindow = window as unknown as { __SHELL_INTERNALS__?: { invoke: Invoke } };

/** The backend a page chooses at start inside the desktop program. */
async function loadInShell(invoke: Invoke, store?: DocStore): Promise<FileBackend> {
  globalWindow.__SHELL_INTERNALS__ = { invoke };
  return chooseFileBackend(store);
}

async function loadInBrowser(): Promise<FileBackend> {
  delete globalWindow.__SHELL_INTERNALS__;
  return chooseFileBackend();
}

afterEach(() => {
  delete globalWindow.__SHELL_INTERNALS__;
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('inside the shell', () => {
  it('opens a document through the open dialog and decodes UTF-8 without the byte-order mark', async () => {
    const bytes = new Uint8Array([0xef, 0xbb, 0xbf, ...new TextEncoder().encode('{"title":"计划"}'), 0xff]);
    const invoke = vi.fn<Invoke>(async (command) =>
      command === 'plugin:dialog|open' ? 'C:\\maps\\plan.qvplan' : bytes,
    );
    const files = await loadInShell(invoke);

    expect(await files.openTextFile()).toEqual({ name: 'plan.qvplan', text: '{"title":"计划"}\ufffd' });
    expect(invoke.mock.calls).toEqual([
      [
        'plugin:dialog|open',
        { options: { multiple: false, filters: [{ name: 'Documents', extensions: ['qvplan'] }] } },
        undefined,
      ],
      ['plugin:fs|read_text_file', { path: 'C:\\maps\\plan.qvplan' }, undefined],
    ]);
  });

  it('opens bytes with the importer accept list', async () => {
    const invoke = vi.fn<Invoke>(async (command) =>
      command === 'plugin:dialog|open' ? '/home/ana/in.xmind' : [80, 75, 3, 4],
    );
    const files = await loadInShell(invoke);

    const opened = await files.openBinaryFile('.xmind,application/vnd.xmind.workbook,application/zip');
    expect(opened?.name).toBe('in.xmind');
    expect([...new Uint8Array(opened!.buffer)]).toEqual([80, 75, 3, 4]);
    expect(invoke.mock.calls[0][1]).toEqual({
      options: { multiple: false, filters: [{ name: 'Documents', extensions: ['xmind'] }] },
    });
    expect(invoke.mock.calls[1][0]).toBe('plugin:fs|read_file');
  });

  it('writes exactly the UTF-8 bytes of the text to the chosen path', async () => {
    const invoke = vi.fn<Invoke>(async (command) =>
      command === 'plugin:dialog|save' ? '/home/ana/Mes cartes/Q3 plan é.qvplan' : null,
    );
    const files = await loadInShell(invoke);

    expect(await files.saveTextFile('Q3 plan.qvplan', '{\n  "a": "é"\n}', 'application/json')).toBe(true);
    expect(invoke.mock.calls[0]).toEqual([
      'plugin:dialog|save',
      { options: { defaultPath: 'Q3 plan.qvplan', filters: [{ name: 'QVPLAN', extensions: ['qvplan'] }] } },
      undefined,
    ]);
    const [command, body, options] = invoke.mock.calls[1];
    expect(command).toBe('plugin:fs|write_text_file');
    expect([...(body as Uint8Array)]).toEqual([...new TextEncoder().encode('{\n  "a": "é"\n}')]);
    expect(options).toEqual({
      headers: { path: '%2Fhome%2Fana%2FMes%20cartes%2FQ3%20plan%20%C3%A9.qvplan' },
    });
    expect(decodeURIComponent(options!.headers!.path)).toBe('/home/ana/Mes cartes/Q3 plan é.qvplan');
  });

  it('writes a blob through write_file', async () => {
    const invoke = vi.fn<Invoke>(async (command) => (command === 'plugin:dialog|save' ? '/tmp/m.png' : null));
    const files = await loadInShell(invoke);

    expect(await files.saveBinaryFile('m.png', new Blob([new Uint8Array([137, 80, 78, 71])]))).toBe(true);
    expect(invoke.mock.calls[0][1]).toEqual({
      options: { defaultPath: 'm.png', filters: [{ name: 'PNG', extensions: ['png'] }] },
    });
    expect(invoke.mock.calls[1][0]).toBe('plugin:fs|write_file');
    expect([...(invoke.mock.calls[1][1] as Uint8Array)]).toEqual([137, 80, 78, 71]);
  });

  it("starts every dialog in the folder of the active document's file, once it has one", async () => {
    const store = createDocStore();
    const first = store.getState().doc;
    const picked: Record<string, string> = { open: '/home/ana/maps/plan.qvplan', save: '' };
    const invoke = vi.fn<Invoke>(async (command) => {
      if (command === 'plugin:dialog|open') return picked.open;
      if (command === 'plugin:dialog|save') return picked.save;
      if (command === 'plugin:fs|read_text_file') return new TextEncoder().encode(serializeDocument(first));
      return null;
    });
    const files = await loadInShell(invoke, store);
    const defaults = () => {
      const options = invoke.mock.calls.filter((c) => c[0].startsWith('plugin:dialog|')).map((c) => c[1]);
      invoke.mockClear();
      return options.map((o) => (o as { options: { defaultPath?: string } }).options.defaultPath);
    };
    // What the open flow does with a file it read: it shows the document, then names it to the backend.
    const openDocument = async () => {
      const opened = await files.openTextFile();
      store.getState().openTab(parseDocument(opened!.text));
      files.documentOpened(store.getState().activeDocId, opened!);
    };

    await files.saveTextFile('plan.md', 'x');
    // An imported file never becomes the document's own file, even when named as one.
    const imported = await files.openTextFile('.md,.markdown,text/markdown');
    files.documentOpened(store.getState().activeDocId, imported!);
    expect(defaults()).toEqual(['plan.md', undefined]);

    await openDocument();
    expect(defaults()).toEqual([undefined]);
    await files.saveTextFile('plan.qvplan', '{}');
    await files.saveBinaryFile('plan.png', new Blob(['x']));
    await files.openTextFile();
    expect(defaults()).toEqual([
      '/home/ana/maps/plan.qvplan',
      '/home/ana/maps/plan.png',
      '/home/ana/maps/plan.qvplan',
    ]);

    // A new document has no file until it is saved; saving it gives it one, and each tab keeps its own.
    store.getState().newDoc();
    picked.save = '/srv/other/fresh.qvplan';
    await files.saveTextFile('mind.qvplan', '{}');
    picked.save = '/srv/exports/mind.md';
    await files.saveTextFile('mind.md', 'x');
    await files.saveTextFile('mind.qvplan', '{}');
    expect(defaults()).toEqual(['mind.qvplan', '/srv/other/mind.md', '/srv/other/mind.qvplan']);
    picked.save = '';
    store.getState().switchTab(first.id);
    await files.saveTextFile('plan.qvplan', '{}');
    expect(defaults()).toEqual(['/home/ana/maps/plan.qvplan']);

    // A file read that does not become a document (it did not parse) gives no document its path.
    store.getState().newDoc();
    picked.open = '/tmp/broken.qvplan';
    await files.openTextFile();
    await files.saveTextFile('mind.qvplan', '{}');
    store.getState().switchTab(first.id);
    await files.saveTextFile('plan.qvplan', '{}');
    expect(defaults()).toEqual([undefined, 'mind.qvplan', '/home/ana/maps/plan.qvplan']);
  });

  it('treats a cancelled dialog as no file: null on open, false on save, nothing read or written', async () => {
    const invoke = vi.fn<Invoke>(async () => null);
    const files = await loadInShell(invoke);

    expect(await files.openTextFile()).toBeNull();
    expect(await files.openBinaryFile('.xmind')).toBeNull();
    expect(await files.saveTextFile('a.md', 'x')).toBe(false);
    expect(await files.saveBinaryFile('a.pdf', new Blob(['x']))).toBe(false);
    expect(invoke.mock.calls.map((c) => c[0])).toEqual([
      'plugin:dialog|open',
      'plugin:dialog|open',
      'plugin:dialog|save',
      'plugin:dialog|save',
    ]);
  });

  it('turns the bare text of a refusal into an error carrying that text', async () => {
    const files = await loadInShell(async (command) => {
      if (command === 'plugin:dialog|open') return '/x/a.qvplan';
      if (command === 'plugin:dialog|save') return '/x/b.qvplan';
      throw command.startsWith('plugin:fs|read')
        ? 'forbidden path: /x/a.qvplan'
        : 'failed to write bytes to file at path: /x/b.qvplan with error: No space left on device';
    });

    await expect(files.openTextFile()).rejects.toThrow(new Error('forbidden path: /x/a.qvplan'));
    await expect(files.saveTextFile('b.qvplan', '{}')).rejects.toThrow(
      'failed to write bytes to file at path: /x/b.qvplan with error: No space left on device',
    );
  });
});

describe('the backend chosen at start', () => {
  it('stays the browser one when the bridge appears later', async () => {
    vi.useFakeTimers();
    const files = await loadInBrowser();
    const invoke = vi.fn<Invoke>(async () => '/x.qvplan');
    globalWindow.__SHELL_INTERNALS__ = { invoke };
    const downloads = vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(() => {});
    expect(await files.saveTextFile('a.qvplan', '{}')).toBe(true);
    expect(downloads).toHaveBeenCalledTimes(1);
    expect(invoke).not.toHaveBeenCalled();
    vi.advanceTimersByTime(100);
  });
});

describe('in a browser', () => {
  let downloads: { name: string; blob: Blob; attached: boolean }[];
  let revoked: string[];

  beforeEach(() => {
    downloads = [];
    revoked = [];
    let next = 0;
    const blobs = new Map<string, Blob>();
    vi.spyOn(URL, 'createObjectURL').mockImplementation((blob) => {
      const url = `blob:test/${next++}`;
      blobs.set(url, blob as Blob);
      return url;
    });
    vi.spyOn(URL, 'revokeObjectURL').mockImplementation((url) => void revoked.push(url));
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      downloads.push({ name: this.download, blob: blobs.get(this.href)!, attached: this.isConnected });
    });
  });

  it('saves by starting a download of the exact text, then removes the link after 100 ms', async () => {
    vi.useFakeTimers();
    const files = await loadInBrowser();

    expect(await files.saveTextFile('mind.qvplan', '{"é":1}', 'application/json')).toBe(true);
    expect(downloads).toHaveLength(1);
    expect(downloads[0].name).toBe('mind.qvplan');
    expect(downloads[0].attached).toBe(true);
    expect(downloads[0].blob.type).toBe('application/json;charset=utf-8');
    expect(new Uint8Array(await downloads[0].blob.arrayBuffer())).toEqual(
      new TextEncoder().encode('{"é":1}'),
    );
    expect(document.querySelectorAll('a[download]')).toHaveLength(1);

    vi.advanceTimersByTime(99);
    expect(revoked).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(revoked).toEqual(['blob:test/0']);
    expect(document.querySelectorAll('a[download]')).toHaveLength(0);
  });

  it('gives a text download the plain type by default and a binary one its own type', async () => {
    const files = await loadInBrowser();
    await files.saveTextFile('notes.md', '# x');
    await files.saveBinaryFile('map.pdf', new Blob(['%PDF'], { type: 'application/pdf' }));
    expect(downloads.map((d) => [d.name, d.blob.type])).toEqual([
      ['notes.md', 'text/plain;charset=utf-8'],
      ['map.pdf', 'application/pdf'],
    ]);
  });

  it('opens the file chosen in a detached input with the accept string unchanged, or null when none', async () => {
    const accepts: string[] = [];
    const chosen: (File | null)[] = [new File(['\ufeff# Title'], 'notes.md'), null];
    vi.spyOn(HTMLInputElement.prototype, 'click').mockImplementation(function (this: HTMLInputElement) {
      accepts.push(this.accept);
      expect(this.isConnected).toBe(false);
      const file = chosen.shift();
      Object.defineProperty(this, 'files', { value: file ? [file] : [] });
      this.dispatchEvent(new Event('change'));
    });
    const files = await loadInBrowser();

    expect(await files.openTextFile('.md,.markdown,text/markdown')).toEqual({
      name: 'notes.md',
      text: '# Title',
    });
    expect(await files.openTextFile()).toBeNull();
    expect(accepts).toEqual(['.md,.markdown,text/markdown', '.qvplan,application/json']);
  });

  it('resolves null when the picker reports that it was closed', async () => {
    vi.spyOn(HTMLInputElement.prototype, 'click').mockImplementation(function (this: HTMLInputElement) {
      this.dispatchEvent(new Event('cancel'));
    });
    const files = await loadInBrowser();
    expect(await files.openBinaryFile('.xmind')).toBeNull();
  });
});

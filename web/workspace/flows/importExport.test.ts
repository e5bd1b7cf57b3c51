import { describe, expect, it, vi } from 'vitest';
import { createDocument, parseDocument } from '../../model';
import { exportDocument } from './exportDocument';
import type { ExportSeam, ImportSeam } from './flowDependencies';
import { deferred, setupFlows } from './flowTestSetup';
import { importDocument } from './importDocument';

function importers(overrides: Partial<ImportSeam> = {}): ImportSeam {
  return {
    importMarkdown: (text) => createDocument(text),
    importOpml: () => createDocument('from opml'),
    importXmind: () => {
      throw new Error('Not a valid XMind file (missing content.json or content.xml; files: a.txt)');
    },
    ...overrides,
  };
}

describe('importDocument', () => {
  it('reads with the format accept list and opens the result in a new tab, recorded under the file name', async () => {
    const s = setupFlows();
    s.deps.importers = importers();
    s.files.openTextFile.mockResolvedValue({ name: 'notes.md', text: 'Notes' });

    await importDocument(s.deps, 'markdown');

    expect(s.files.openTextFile).toHaveBeenCalledWith('.md,.markdown,text/markdown');
    expect(s.store.getState().tabs.map((tab) => tab.title)).toEqual(['Plan', 'Notes']);
    expect(s.steps).toEqual([
      'recent active notes.md open',
      'snapshot open',
      'autosave-clear',
      'recent-changed',
    ]);
  });

  it('names the format in its failure and keeps the state', async () => {
    const s = setupFlows();
    s.deps.importers = importers();
    s.files.openBinaryFile.mockResolvedValue({ name: 'empty.xmind', buffer: new ArrayBuffer(22) });

    await importDocument(s.deps, 'xmind');

    expect(s.files.openBinaryFile).toHaveBeenCalledWith(
      '.xmind,application/vnd.xmind.workbook,application/zip',
    );
    expect(s.alerts).toEqual([
      'XMind import failed: Not a valid XMind file (missing content.json or content.xml; files: a.txt)',
    ]);
    expect(s.store.getState().tabs).toHaveLength(1);
  });

  it('keeps a tab opened before a later step failed', async () => {
    const s = setupFlows();
    s.deps.importers = importers();
    s.deps.snapshots.takeSnapshot = () => {
      throw new Error('quota');
    };
    s.files.openTextFile.mockResolvedValue({ name: 'list.opml', text: '<opml/>' });

    await importDocument(s.deps, 'opml');

    expect(s.files.openTextFile).toHaveBeenCalledWith('.opml,.xml,application/xml');
    expect(s.store.getState().tabs).toHaveLength(2);
    expect(s.alerts).toEqual(['OPML import failed: quota']);
  });

  it('is silent on Cancel', async () => {
    const s = setupFlows();
    s.deps.importers = importers();
    await importDocument(s.deps, 'opml');
    expect([s.alerts, s.steps]).toEqual([[], []]);
  });
});

function exporters(overrides: Partial<ExportSeam<string>> = {}): ExportSeam<string> {
  return {
    exportMarkdown: () => '# Plan',
    exportOpml: () => '<opml/>',
    exportSvg: (_doc, layout, { background }) => `<svg data-layout="${layout}" fill="${background}"/>`,
    rasterizeSvgToPng: async () => new Blob(['png'], { type: 'image/png' }),
    exportPdf: async (_doc, _layout, options) =>
      new Blob([JSON.stringify(options)], { type: 'application/pdf' }),
    ...overrides,
  };
}

describe('exportDocument', () => {
  it('writes each kind under the title with its type and records nothing', async () => {
    const s = setupFlows();
    s.deps.exporters = exporters();
    s.files.saveTextFile.mockResolvedValue(true);
    s.files.saveBinaryFile.mockResolvedValue(true);
    const source = { doc: s.store.getState().doc, layout: 'L' };

    for (const kind of ['markdown', 'opml', 'svg', 'png', 'pdf'] as const)
      await exportDocument(s.deps, kind, source);
    s.deps.isDarkTheme = () => true;
    await exportDocument(s.deps, 'svg', source);

    expect(s.files.saveTextFile.mock.calls).toEqual([
      ['Plan.md', '# Plan', 'text/markdown'],
      ['Plan.opml', '<opml/>', 'text/xml'],
      ['Plan.svg', '<svg data-layout="L" fill="#FAFAF7"/>', 'image/svg+xml'],
      ['Plan.svg', '<svg data-layout="L" fill="#18181B"/>', 'image/svg+xml'],
    ]);
    const [[pngName], [pdfName, pdf]] = s.files.saveBinaryFile.mock.calls;
    expect([pngName, pdfName]).toEqual(['Plan.png', 'Plan.pdf']);
    expect(JSON.parse(await pdf.text())).toEqual({ background: '#FFFFFF', pageMode: 'fit' });
    expect(s.steps).toEqual([]);
    expect(s.alerts).toEqual([]);
  });

  it('names every export of a document without a title "mind"', async () => {
    const s = setupFlows(parseDocument(JSON.stringify({ ...createDocument('x'), title: undefined })));
    s.deps.exporters = exporters();
    s.files.saveTextFile.mockResolvedValue(true);
    s.files.saveBinaryFile.mockResolvedValue(true);
    const source = { doc: s.store.getState().doc, layout: 'L' };

    for (const kind of ['markdown', 'opml', 'svg', 'png', 'pdf'] as const)
      await exportDocument(s.deps, kind, source);

    expect(s.files.saveTextFile.mock.calls.map(([name]) => name)).toEqual([
      'mind.md',
      'mind.opml',
      'mind.svg',
    ]);
    expect(s.files.saveBinaryFile.mock.calls.map(([name]) => name)).toEqual(['mind.png', 'mind.pdf']);
    expect(s.alerts).toEqual([]);
  });

  it.each([
    ['markdown', 'Failed to save: boom'],
    ['svg', 'Failed to save: boom'],
    ['png', 'PNG export failed: boom'],
    ['pdf', 'PDF export failed: boom'],
  ] as const)('a failed %s export says %j', async (kind, message) => {
    const s = setupFlows();
    const boom = vi.fn(() => {
      throw new Error('boom');
    });
    s.deps.exporters = exporters({ exportMarkdown: boom, exportSvg: boom, exportPdf: boom });
    await exportDocument(s.deps, kind, { doc: s.store.getState().doc, layout: 'L' });
    expect(s.alerts).toEqual([message]);
  });
});

describe('the export progress', () => {
  it.each([
    ['written', (pdf: ReturnType<typeof deferred<Blob>>) => pdf.resolve(new Blob(['%PDF-'])), []],
    [
      'failed',
      (pdf: ReturnType<typeof deferred<Blob>>) => pdf.reject(new Error('boom')),
      ['PDF export failed: boom'],
    ],
  ] as const)(
    'is shown from before the picture is drawn until the file is %s',
    async (_outcome, settle, alerts) => {
      const s = setupFlows();
      const pdf = deferred<Blob>();
      const seen: string[] = [];
      s.deps.afterDrawing = (task) => {
        seen.push(`drawn with ${s.deps.exportProgress.getState().running.join()}`);
        task();
      };
      s.deps.exporters = exporters({
        exportPdf: () => (seen.push('exporter called'), pdf.promise),
      });
      s.deps.alert = () => void seen.push(`alert with ${s.deps.exportProgress.getState().running.length}`);
      s.files.saveBinaryFile.mockImplementation(async () => {
        seen.push(`saved with ${s.deps.exportProgress.getState().running.join()}`);
        return true;
      });

      const flow = exportDocument(s.deps, 'pdf', { doc: s.store.getState().doc, layout: 'L' });
      await vi.waitFor(() => expect(seen).toContain('exporter called'));
      expect(s.deps.exportProgress.getState().running).toEqual(['pdf']);
      settle(pdf);
      await flow;

      expect(s.deps.exportProgress.getState().running).toEqual([]);
      expect(seen).toEqual([
        'drawn with pdf',
        'exporter called',
        ...(alerts.length ? ['alert with 0'] : ['saved with pdf']),
      ]);
    },
  );

  it('keeps showing while a second export runs after the first has ended', async () => {
    const s = setupFlows();
    const slow = deferred<Blob>();
    s.deps.exporters = exporters({ exportPdf: () => slow.promise });
    const source = { doc: s.store.getState().doc, layout: 'L' };
    const pdf = exportDocument(s.deps, 'pdf', source);
    await exportDocument(s.deps, 'svg', source);
    expect(s.deps.exportProgress.getState().running).toEqual(['pdf']);
    slow.resolve(new Blob(['%PDF-']));
    await pdf;
    expect(s.deps.exportProgress.getState().running).toEqual([]);
  });
});

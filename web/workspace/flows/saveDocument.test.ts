import { describe, expect, it } from 'vitest';
import { createDocument, parseDocument, serializeDocument } from '../../model';
import { deferred, editActive, setupFlows } from './flowTestSetup';
import { saveDocument } from './saveDocument';

const activeTab = (s: ReturnType<typeof setupFlows>) =>
  s.store.getState().tabs.find((tab) => tab.id === s.store.getState().activeDocId)!;

describe('saveDocument', () => {
  it.each([
    ['an empty title', () => createDocument('')],
    [
      'no title in its file',
      () => parseDocument(JSON.stringify({ ...createDocument('x'), title: undefined })),
    ],
  ])(
    'suggests "mind.qvplan" for a document with %s, writes the JSON and records the save',
    async (_, made) => {
      const s = setupFlows(made());
      editActive(s.store);
      const doc = s.store.getState().doc;
      s.files.saveTextFile.mockResolvedValue(true);

      await saveDocument(s.deps);

      expect(s.files.saveTextFile).toHaveBeenCalledWith(
        'mind.qvplan',
        serializeDocument(doc),
        'application/json',
      );
      expect(parseDocument(s.files.saveTextFile.mock.calls[0][1])).toEqual(doc);
      expect(s.steps).toEqual([
        'recent active mind.qvplan save',
        'snapshot manual',
        'autosave-clear',
        'recent-changed',
      ]);
      expect(activeTab(s).dirty).toBe(false);
      expect(s.alerts).toEqual([]);
    },
  );

  it('suggests a safe name built from the title', async () => {
    const s = setupFlows(createDocument('Q3/Q4 plan'));
    await saveDocument(s.deps);
    expect(s.files.saveTextFile.mock.calls[0][0]).toBe('Q3_Q4 plan.qvplan');
  });

  it.each([
    ['cancelled', () => Promise.resolve(false), []],
    [
      'refused',
      () => Promise.reject('forbidden path: /x/plan.qvplan'),
      ['Failed to save: forbidden path: /x/plan.qvplan'],
    ],
    ['failing', () => Promise.reject(new Error('disk full')), ['Failed to save: disk full']],
  ])('a %s save keeps the tab dirty and records nothing', async (_name, outcome, alerts) => {
    const s = setupFlows();
    editActive(s.store);
    s.files.saveTextFile.mockImplementation(outcome);

    await saveDocument(s.deps);

    expect(s.alerts).toEqual(alerts);
    expect(s.steps).toEqual([]);
    expect(activeTab(s).dirty).toBe(true);
  });

  it('keeps the tab dirty when the document was edited while the dialog was open', async () => {
    const s = setupFlows();
    editActive(s.store, 'before');
    const dialog = deferred<boolean>();
    s.files.saveTextFile.mockReturnValue(dialog.promise);

    const saving = saveDocument(s.deps);
    editActive(s.store, 'typed while the dialog was open');
    dialog.resolve(true);
    await saving;

    expect(JSON.parse(s.files.saveTextFile.mock.calls[0][1]).nodes[s.store.getState().doc.rootId].text).toBe(
      'before',
    );
    expect(s.steps).toEqual([]);
    expect(activeTab(s).dirty).toBe(true);
  });

  it('marks the saved tab even when another tab became active, leaving the other tab its autosave', async () => {
    const s = setupFlows();
    editActive(s.store);
    const saved = s.store.getState().doc;
    const dialog = deferred<boolean>();
    s.files.saveTextFile.mockReturnValue(dialog.promise);

    const saving = saveDocument(s.deps);
    s.store.getState().newDoc();
    dialog.resolve(true);
    await saving;

    const tabs = s.store.getState().tabs;
    expect(tabs.find((tab) => tab.id === saved.id)!.dirty).toBe(false);
    expect(s.store.getState().activeDocId).not.toBe(saved.id);
    expect(s.steps).toEqual([`recent ${saved.id} Plan.qvplan save`, 'snapshot manual', 'recent-changed']);
  });

  it('tells the Open menu of the change only once the recent entry is written', async () => {
    const s = setupFlows();
    const written = deferred<void>();
    s.deps.recent.recordRecent = () => written.promise;
    s.files.saveTextFile.mockResolvedValue(true);

    await saveDocument(s.deps);
    expect(s.steps).toEqual(['snapshot manual', 'autosave-clear']);
    written.resolve();
    await written.promise;
    expect(s.steps).toEqual(['snapshot manual', 'autosave-clear', 'recent-changed']);
  });
});

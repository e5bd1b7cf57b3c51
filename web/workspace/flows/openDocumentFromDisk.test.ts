import { describe, expect, it } from 'vitest';
import { createDocument, serializeDocument } from '../../model';
import { editActive, setupFlows } from './flowTestSetup';
import { openDocumentFromDisk } from './openDocumentFromDisk';
import { openRecentDocument } from './openRecentDocument';

describe('openDocumentFromDisk', () => {
  it('opens the file in a new active tab, then records it', async () => {
    const s = setupFlows();
    const file = createDocument('Roadmap');
    s.files.openTextFile.mockResolvedValue({ name: 'roadmap.qvplan', text: serializeDocument(file) });

    await openDocumentFromDisk(s.deps);

    const state = s.store.getState();
    expect(s.files.openTextFile).toHaveBeenCalledWith();
    expect(state.tabs.map((tab) => tab.title)).toEqual(['Plan', 'Roadmap']);
    expect(state.activeDocId).toBe(file.id);
    expect(state.doc).toEqual(file);
    expect(s.steps).toEqual([
      'recent active roadmap.qvplan open',
      'snapshot open',
      'autosave-clear',
      'recent-changed',
    ]);
  });

  it('opens two files without an id in two tabs and records each under its tab', async () => {
    const s = setupFlows();
    const recorded: string[] = [];
    s.deps.snapshots = { takeSnapshot: (doc) => void recorded.push(doc.id) };
    for (const title of ['One', 'Two']) {
      const text = JSON.stringify({ ...createDocument(title), id: undefined });
      s.files.openTextFile.mockResolvedValueOnce({ name: `${title}.qvplan`, text });
      await openDocumentFromDisk(s.deps);
    }
    const { tabs, activeDocId } = s.store.getState();
    expect(tabs.map((tab) => tab.title)).toEqual(['Plan', 'One', 'Two']);
    expect(new Set(tabs.map((tab) => tab.id)).size).toBe(3);
    expect(activeDocId).toBe(tabs[2].id);
    expect(recorded).toEqual([tabs[1].id, tabs[2].id]);
    // The backend learns each file's tab, so its dialogs start beside the file.
    expect(s.files.documentOpened.mock.calls).toEqual([
      [tabs[1].id, { name: 'One.qvplan', text: expect.any(String) }],
      [tabs[2].id, { name: 'Two.qvplan', text: expect.any(String) }],
    ]);
    expect(s.steps.filter((step) => step.startsWith('recent '))).toEqual([
      'recent active One.qvplan open',
      'recent active Two.qvplan open',
    ]);
    expect(s.confirms).toEqual([]);
  });

  it('draws the opened map before recording it, and records the document as opened', async () => {
    const s = setupFlows();
    const held: Array<() => void> = [];
    const recorded: string[] = [];
    s.deps.afterDrawing = (task) => void held.push(task);
    s.deps.snapshots = { takeSnapshot: (doc) => void recorded.push(doc.nodes[doc.rootId].text) };
    const file = createDocument('Roadmap');
    s.files.openTextFile.mockResolvedValue({ name: 'roadmap.qvplan', text: serializeDocument(file) });

    await openDocumentFromDisk(s.deps);
    expect(s.store.getState().activeDocId).toBe(file.id);
    expect(s.steps).toEqual(['autosave-clear']);

    s.store.getState().rename(file.rootId, 'Edited before the frame');
    held.forEach((task) => task());
    await Promise.resolve();
    expect(s.steps).toEqual(['autosave-clear', 'recent active roadmap.qvplan open', 'recent-changed']);
    expect(recorded).toEqual([file.nodes[file.rootId].text]);
  });

  it.each([
    ['not JSON', 'not json', /^Failed to open: .*JSON/],
    [
      'of another version',
      JSON.stringify({ ...createDocument('x'), version: 2 }),
      /^Failed to open: Unsupported document version$/,
    ],
    [
      'without its root',
      JSON.stringify({ ...createDocument('x'), rootId: 'constructor' }),
      /^Failed to open: Document corrupted: rootId not found$/,
    ],
  ])('a file %s opens nothing and says why', async (_name, text, message) => {
    const s = setupFlows();
    const before = s.store.getState();
    s.files.openTextFile.mockResolvedValue({ name: 'bad.qvplan', text });

    await openDocumentFromDisk(s.deps);

    expect(s.alerts).toHaveLength(1);
    expect(s.alerts[0]).toMatch(message);
    expect(s.store.getState().tabs).toBe(before.tabs);
    expect(s.store.getState().doc).toBe(before.doc);
    expect(s.steps).toEqual([]);
    expect(s.files.documentOpened).not.toHaveBeenCalled();
  });

  it('reports a refused read and is silent on Cancel', async () => {
    const s = setupFlows();
    s.files.openTextFile.mockRejectedValueOnce('forbidden path: /etc/x');
    await openDocumentFromDisk(s.deps);
    await openDocumentFromDisk(s.deps);
    expect(s.alerts).toEqual(['Failed to open: forbidden path: /etc/x']);
    expect(s.store.getState().tabs).toHaveLength(1);
  });

  it('replaces a clean tab holding the same document in place, asking nothing', async () => {
    const s = setupFlows();
    const changed = { ...s.store.getState().doc, title: 'Plan v2' };
    s.files.openTextFile.mockResolvedValue({ name: 'plan.qvplan', text: serializeDocument(changed) });

    await openDocumentFromDisk(s.deps);

    expect(s.confirms).toEqual([]);
    expect(s.store.getState().tabs).toEqual([{ id: changed.id, title: 'Plan v2', dirty: false }]);
  });

  it('asks before dropping unsaved edits of the same document; Cancel keeps them', async () => {
    const s = setupFlows();
    const onDisk = serializeDocument(s.store.getState().doc);
    editActive(s.store, 'unsaved work');
    s.files.openTextFile.mockResolvedValue({ name: 'plan.qvplan', text: onDisk });
    s.deps.confirm = () => false;

    await openDocumentFromDisk(s.deps);
    const { doc } = s.store.getState();
    expect(doc.nodes[doc.rootId].text).toBe('unsaved work');
    expect(s.store.getState().tabs[0].dirty).toBe(true);
    expect(s.steps).toEqual([]);

    s.deps.confirm = (message) => message === 'This tab has unsaved changes. Close anyway?';
    await openDocumentFromDisk(s.deps);
    const reopened = s.store.getState().doc;
    expect(reopened.nodes[reopened.rootId].text).toBe('Plan');
    expect(s.store.getState().tabs[0].dirty).toBe(false);
  });
});

describe('openRecentDocument', () => {
  it('opens the cached copy under the suggested name, snapshot before the change event', async () => {
    const s = setupFlows();
    const cached = createDocument('');
    s.recentCache.set(cached.id, cached);

    openRecentDocument(s.deps, cached.id);
    await Promise.resolve();

    expect(s.store.getState().activeDocId).toBe(cached.id);
    expect(s.steps).toEqual([
      'recent active mind.qvplan open',
      'snapshot open',
      'autosave-clear',
      'recent-changed',
    ]);
  });

  it('says the cache is stale when there is no readable copy, and opens nothing', () => {
    const s = setupFlows();
    openRecentDocument(s.deps, 'gone');
    expect(s.alerts).toEqual(['The cached copy has expired or is corrupted. Please reopen from disk.']);
    expect(s.store.getState().tabs).toHaveLength(1);
    expect(s.steps).toEqual([]);
  });
});

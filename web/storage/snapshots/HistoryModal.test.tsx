// @vitest-environment happy-dom
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setLocale } from '../../i18n';
import { docFrom } from '../../model/testing/fixtures';
import type { MapDocument } from '../../model/types';
import { MemoryStorage } from '../local/testing/memoryStorage';
import { HISTORY_SIGN_DELAY_MS } from './historyWork';
import { HistoryModal, type HistoryModalProps } from './HistoryModal';
import { createSnapshotStore, snapshotKey } from './snapshotStore';

function version(text: string, id = 'doc_a'): MapDocument {
  const doc = { ...docFrom({ root: ['a'] }), id, title: text };
  return { ...doc, nodes: { ...doc.nodes, root: { ...doc.nodes.root, text } } };
}

function setup(props: Partial<HistoryModalProps> = {}) {
  const storage = new MemoryStorage();
  let now = new Date(2026, 5, 15, 9).getTime();
  const snapshots = createSnapshotStore({ storage, now: () => (now += 60_000) });
  const handlers = {
    onClose: vi.fn(),
    onRestore: vi.fn(),
    alert: vi.fn(),
    confirm: vi.fn(() => true),
  };
  const view = (extra: Partial<HistoryModalProps> = {}) => (
    <HistoryModal open doc={version('current')} snapshots={snapshots} {...handlers} {...props} {...extra} />
  );
  return { storage, snapshots, handlers, view };
}

const rows = () => screen.queryAllByRole('listitem');
/** The dialog reads and changes the lists in order, so what it shows arrives a few promises later. */
const settled = () => act(() => new Promise<void>((resolve) => setTimeout(resolve, 0)));
const rowTitles = () => rows().map((row) => row.querySelector('.qv-history__row-doctitle')?.textContent);

beforeEach(() => setLocale('en'));
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

describe('HistoryModal', () => {
  it('shows the empty state without the clear button', async () => {
    const { view } = setup();
    render(view());
    await settled();
    expect(screen.getByRole('dialog', { name: 'History Snapshots' })).toBeTruthy();
    expect(screen.getByText('No snapshots yet')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Clear All' })).toBeNull();
  });

  it('lists the active document snapshots newest first with their badge, title and facts', async () => {
    const { snapshots, view } = setup();
    await snapshots.takeSnapshot(version('first'), 'open');
    await snapshots.takeSnapshot({ ...version(''), title: '' }, 'manual');
    await snapshots.takeSnapshot(version('other doc', 'doc_b'), 'manual');
    const stored = await snapshots.listSnapshots('doc_a');
    render(view());
    await settled();
    expect(rowTitles()).toEqual(['Untitled', 'first']);
    const newest = rows()[0];
    const badge = newest.querySelector('.qv-history__reason')!;
    expect(badge.className).toBe('qv-history__reason qv-history__reason--manual');
    expect(badge.textContent).toBe('Manual Save');
    const meta = newest.querySelector('.qv-history__row-meta')!.textContent!.split(' · ');
    expect(meta).toHaveLength(4);
    expect(meta[1]).toBe(new Date(stored[0].savedAt as number).toLocaleString());
    expect(meta[2]).toBe('2 nodes');
    expect(meta[3]).toMatch(/^\d+ B$/);
    expect(within(newest).getByRole('button', { name: 'Restore' }).title).toBe(
      'Restore this snapshot into the current tab',
    );
  });

  it.each([
    ['a string', 'yesterday'],
    ['missing', undefined],
    ['null, as a lost number is written', null],
    ['too large for a number', '1e999'],
  ])('shows a snapshot whose stored time is %s, without an age or a date', async (_name, savedAt) => {
    const { snapshots, storage, view } = setup();
    await snapshots.takeSnapshot(version('x'), 'open');
    const [snapshot] = JSON.parse(storage.getItem(snapshotKey('doc_a'))!);
    const text = JSON.stringify([{ ...snapshot, savedAt }]).replace('"1e999"', '1e999');
    storage.setItem(snapshotKey('doc_a'), text);
    render(view());
    await settled();
    expect(rowTitles()).toEqual(['x']);
    const meta = rows()[0].querySelector('.qv-history__row-meta')!.textContent!.split(' · ');
    expect(meta[0]).toBe('2 nodes');
    expect(meta).toHaveLength(2);
  });

  it('shows an empty badge for a reason it does not know', async () => {
    const { snapshots, storage, view } = setup();
    await snapshots.takeSnapshot(version('x'), 'open');
    const list = JSON.parse(storage.getItem(snapshotKey('doc_a'))!);
    storage.setItem(snapshotKey('doc_a'), JSON.stringify([{ ...list[0], reason: 'later' }]));
    render(view());
    await settled();
    const badge = rows()[0].querySelector('.qv-history__reason')!;
    expect([badge.className, badge.textContent]).toEqual([
      'qv-history__reason qv-history__reason--later',
      '',
    ]);
  });

  it('restores: backs up the current document, hands over the chosen one and closes', async () => {
    const { snapshots, handlers, view } = setup();
    await snapshots.takeSnapshot(version('old'), 'manual');
    render(view());
    await settled();
    fireEvent.click(screen.getByRole('button', { name: 'Restore' }));
    await settled();
    expect(handlers.onRestore).toHaveBeenCalledWith(version('old'));
    expect(handlers.onClose).toHaveBeenCalledTimes(1);
    expect((await snapshots.listSnapshots('doc_a')).map((s) => [s.reason, s.title])).toEqual([
      ['pre-restore', 'current'],
      ['manual', 'old'],
    ]);
  });

  it('shows the sign of work while a restore or a delete outlasts a moment, until it is done', async () => {
    const { snapshots, handlers, view } = setup();
    await snapshots.takeSnapshot(version('one'), 'open');
    await snapshots.takeSnapshot(version('two'), 'manual');
    const signs: string[] = [];
    const onWork = vi.fn((kind: string) => {
      signs.push(`${kind} shown`);
      return () => signs.push(`${kind} gone`);
    });
    // The store holds each piece of work until the test lets it go.
    let release = () => {};
    const held = <T,>(work: () => Promise<T>) =>
      new Promise<void>((resolve) => (release = resolve)).then(work);
    const slow = {
      ...snapshots,
      deleteSnapshot: (docId: string, id: string) => held(() => snapshots.deleteSnapshot(docId, id)),
      loadSnapshotDocument: (docId: string, id: string) =>
        held(() => snapshots.loadSnapshotDocument(docId, id)),
    };
    render(view({ snapshots: slow, onWork }));
    await settled();
    const outlast = () =>
      act(() => new Promise<void>((resolve) => setTimeout(resolve, HISTORY_SIGN_DELAY_MS + 50)));

    fireEvent.click(within(rows()[0]).getByRole('button', { name: 'Delete' }));
    await outlast();
    expect(signs).toEqual(['delete shown']);
    release();
    await settled();
    expect(signs).toEqual(['delete shown', 'delete gone']);
    expect(rowTitles()).toEqual(['one']);

    fireEvent.click(screen.getByRole('button', { name: 'Restore' }));
    await outlast();
    expect(signs.at(-1)).toBe('restore shown');
    release();
    await vi.waitFor(() => expect(signs.at(-1)).toBe('restore gone'));
    expect(handlers.onRestore).toHaveBeenCalledWith(version('one'));
  });

  it('refuses a corrupted snapshot with the alert, lists the backup and stays open', async () => {
    const { snapshots, storage, handlers, view } = setup();
    await snapshots.takeSnapshot(version('old'), 'manual');
    const list = JSON.parse(storage.getItem(snapshotKey('doc_a'))!);
    storage.setItem(snapshotKey('doc_a'), JSON.stringify([{ ...list[0], payload: '!!!' }]));
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    render(view());
    await settled();
    fireEvent.click(screen.getByRole('button', { name: 'Restore' }));
    await settled();
    expect(handlers.alert).toHaveBeenCalledWith('Snapshot is corrupted or missing.');
    expect(handlers.onRestore).not.toHaveBeenCalled();
    expect(handlers.onClose).not.toHaveBeenCalled();
    expect(rowTitles()).toEqual(['current', 'old']);
  });

  it('does not restore when the backup cannot be stored, and says why', async () => {
    const { snapshots, storage, handlers, view } = setup();
    await snapshots.takeSnapshot(version('old'), 'manual');
    storage.refuseWrites(() => true);
    render(view());
    await settled();
    fireEvent.click(screen.getByRole('button', { name: 'Restore' }));
    await settled();
    expect(handlers.alert).toHaveBeenCalledWith('Failed to save: The quota has been exceeded.');
    expect(handlers.onRestore).not.toHaveBeenCalled();
    expect(rowTitles()).toEqual(['old']);
  });

  it('deletes at once, and clears all only after the confirmation', async () => {
    const { snapshots, storage, handlers, view } = setup();
    await snapshots.takeSnapshot(version('one'), 'open');
    await snapshots.takeSnapshot(version('two'), 'manual');
    render(view());
    await settled();
    fireEvent.click(within(rows()[0]).getByRole('button', { name: 'Delete' }));
    await settled();
    expect(handlers.confirm).not.toHaveBeenCalled();
    expect(rowTitles()).toEqual(['one']);
    handlers.confirm.mockReturnValueOnce(false);
    fireEvent.click(screen.getByRole('button', { name: 'Clear All' }));
    await settled();
    expect(handlers.confirm).toHaveBeenCalledWith(
      'Clear all snapshots for this document? This cannot be undone.',
    );
    expect(rowTitles()).toEqual(['one']);
    fireEvent.click(screen.getByRole('button', { name: 'Clear All' }));
    await settled();
    expect(rowTitles()).toEqual([]);
    expect(storage.getItem(snapshotKey('doc_a'))).toBeNull();
  });

  it('reads the list again when the active document changes, and follows the language', async () => {
    const { snapshots, view } = setup();
    await snapshots.takeSnapshot(version('in b', 'doc_b'), 'open');
    const { rerender } = render(view());
    await settled();
    expect(rows()).toHaveLength(0);
    rerender(view({ doc: version('b now', 'doc_b') }));
    await settled();
    expect(rowTitles()).toEqual(['in b']);
    act(() => setLocale('zh'));
    expect(screen.getByRole('dialog', { name: '历史快照' })).toBeTruthy();
  });

  it("says when the map's latest snapshot was not kept, in place of the promise and above older rows", async () => {
    const { snapshots, storage, view } = setup();
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    storage.limitTo(100);
    await snapshots.takeSnapshot(version('too large'), 'open');
    render(view());
    await settled();
    expect(screen.getByText('No snapshots yet')).toBeTruthy();
    expect(screen.getByText("This map is too large to keep snapshots in the browser's storage")).toBeTruthy();
    expect(screen.queryByText('Snapshots are taken when a document is opened or saved')).toBeNull();
    act(() => setLocale('zh'));
    expect(screen.getByText('此导图过大，无法在浏览器存储中保留快照')).toBeTruthy();
    act(() => setLocale('en'));

    storage.limitTo(Infinity);
    await snapshots.takeSnapshot(version('kept'), 'open');
    storage.refuseWrites(() => {
      throw new Error('the disk is gone');
    });
    await snapshots.takeSnapshot(version('saved'), 'manual');
    cleanup();
    render(view());
    await settled();
    expect(rowTitles()).toEqual(['kept']);
    expect(
      screen.getByText('The latest snapshot of this map could not be kept: the disk is gone'),
    ).toBeTruthy();
  });

  it('closes on Escape before any other handler, on the backdrop and the close button, not inside', async () => {
    const { handlers, view } = setup();
    const later = vi.fn();
    window.addEventListener('keydown', later);
    render(view());
    await settled();
    fireEvent.keyDown(screen.getByRole('dialog'), { key: 'Escape' });
    expect(handlers.onClose).toHaveBeenCalledTimes(1);
    expect(later).not.toHaveBeenCalled();
    window.removeEventListener('keydown', later);
    fireEvent.mouseDown(screen.getByText('No snapshots yet'));
    expect(handlers.onClose).toHaveBeenCalledTimes(1);
    fireEvent.mouseDown(screen.getByRole('dialog').parentElement!);
    fireEvent.click(screen.getByRole('button', { name: 'Close' }));
    expect(handlers.onClose).toHaveBeenCalledTimes(3);
  });

  it('draws and reads nothing while closed', async () => {
    const { snapshots, view } = setup();
    const list = vi.spyOn(snapshots, 'listSnapshots');
    render(view({ open: false }));
    await settled();
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(list).not.toHaveBeenCalled();
  });
});

// @vitest-environment happy-dom
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setLocale } from '../../i18n';
import { docFrom } from '../../model/testing/fixtures';
import type { MapDocument } from '../../model/types';
import { MemoryStorage } from '../local/testing/memoryStorage';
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
const rowTitles = () => rows().map((row) => row.querySelector('.qv-history__row-doctitle')?.textContent);

beforeEach(() => setLocale('en'));
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

describe('HistoryModal', () => {
  it('shows the empty state without the clear button', () => {
    const { view } = setup();
    render(view());
    expect(screen.getByRole('dialog', { name: 'History Snapshots' })).toBeTruthy();
    expect(screen.getByText('No snapshots yet')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Clear All' })).toBeNull();
  });

  it('lists the active document snapshots newest first with their badge, title and facts', async () => {
    const { snapshots, view } = setup();
    await snapshots.takeSnapshot(version('first'), 'open');
    await snapshots.takeSnapshot({ ...version(''), title: '' }, 'manual');
    await snapshots.takeSnapshot(version('other doc', 'doc_b'), 'manual');
    const stored = snapshots.listSnapshots('doc_a');
    render(view());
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
    fireEvent.click(screen.getByRole('button', { name: 'Restore' }));
    expect(handlers.onRestore).toHaveBeenCalledWith(version('old'));
    expect(handlers.onClose).toHaveBeenCalledTimes(1);
    expect(snapshots.listSnapshots('doc_a').map((s) => [s.reason, s.title])).toEqual([
      ['pre-restore', 'current'],
      ['manual', 'old'],
    ]);
  });

  it('refuses a corrupted snapshot with the alert, lists the backup and stays open', async () => {
    const { snapshots, storage, handlers, view } = setup();
    await snapshots.takeSnapshot(version('old'), 'manual');
    const list = JSON.parse(storage.getItem(snapshotKey('doc_a'))!);
    storage.setItem(snapshotKey('doc_a'), JSON.stringify([{ ...list[0], payload: '!!!' }]));
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    render(view());
    fireEvent.click(screen.getByRole('button', { name: 'Restore' }));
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
    fireEvent.click(screen.getByRole('button', { name: 'Restore' }));
    expect(handlers.alert).toHaveBeenCalledWith('Failed to save: The quota has been exceeded.');
    expect(handlers.onRestore).not.toHaveBeenCalled();
    expect(rowTitles()).toEqual(['old']);
  });

  it('deletes at once, and clears all only after the confirmation', async () => {
    const { snapshots, storage, handlers, view } = setup();
    await snapshots.takeSnapshot(version('one'), 'open');
    await snapshots.takeSnapshot(version('two'), 'manual');
    render(view());
    fireEvent.click(within(rows()[0]).getByRole('button', { name: 'Delete' }));
    expect(handlers.confirm).not.toHaveBeenCalled();
    expect(rowTitles()).toEqual(['one']);
    handlers.confirm.mockReturnValueOnce(false);
    fireEvent.click(screen.getByRole('button', { name: 'Clear All' }));
    expect(handlers.confirm).toHaveBeenCalledWith(
      'Clear all snapshots for this document? This cannot be undone.',
    );
    expect(rowTitles()).toEqual(['one']);
    fireEvent.click(screen.getByRole('button', { name: 'Clear All' }));
    expect(rowTitles()).toEqual([]);
    expect(storage.getItem(snapshotKey('doc_a'))).toBeNull();
  });

  it('reads the list again when the active document changes, and follows the language', async () => {
    const { snapshots, view } = setup();
    await snapshots.takeSnapshot(version('in b', 'doc_b'), 'open');
    const { rerender } = render(view());
    expect(rows()).toHaveLength(0);
    rerender(view({ doc: version('b now', 'doc_b') }));
    expect(rowTitles()).toEqual(['in b']);
    act(() => setLocale('zh'));
    expect(screen.getByRole('dialog', { name: '历史快照' })).toBeTruthy();
  });

  it('closes on Escape before any other handler, on the backdrop and the close button, not inside', () => {
    const { handlers, view } = setup();
    const later = vi.fn();
    window.addEventListener('keydown', later);
    render(view());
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

  it('draws and reads nothing while closed', () => {
    const { snapshots, view } = setup();
    const list = vi.spyOn(snapshots, 'listSnapshots');
    render(view({ open: false }));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(list).not.toHaveBeenCalled();
  });
});

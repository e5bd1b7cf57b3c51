// @vitest-environment happy-dom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { MemoryStorage } from '../../storage/local/testing/memoryStorage';
import { createRecentFiles, RECENT_STORAGE_KEY } from '../../storage/recent';
import { OpenMenu } from './OpenMenu';
import type { RecentListSource, RecentRowEntry } from './recentListSource';

afterEach(cleanup);

function entry(id: string, fields: Partial<RecentRowEntry> = {}): RecentRowEntry {
  return {
    id,
    title: id,
    name: `${id}.qvplan`,
    size: 2048,
    nodeCount: 3,
    savedAt: 0,
    source: 'save',
    content: '{}',
    ...fields,
  };
}

function recentList(initial: RecentRowEntry[]): RecentListSource & { entries: RecentRowEntry[] } {
  const source = {
    entries: initial,
    listRecent: () => [...source.entries],
    removeRecent: (id: string) => {
      source.entries = source.entries.filter((e) => e.id !== id);
    },
    formatRelativeTime: () => 'just now',
    formatByteSize: (size: number) => `${size} B`,
  };
  return source;
}

function renderMenu(recent: RecentListSource) {
  const props = { onOpenFromDisk: vi.fn(), onOpenRecent: vi.fn(), onImport: vi.fn(), recent };
  render(
    <div>
      <OpenMenu {...props} />
      <p>outside</p>
    </div>,
  );
  const button = screen.getByRole('button', { name: /Open/ });
  return { props, button };
}

describe('OpenMenu', () => {
  it('says when there are no recent files, and a pick closes the menu before it acts', () => {
    const { props, button } = renderMenu(recentList([]));
    fireEvent.click(button);
    expect(button.className).toBe('is-active');
    expect(screen.getByText('No recent files')).toBeTruthy();
    expect(screen.getByText('Recent')).toBeTruthy();

    fireEvent.click(screen.getByText('Import Markdown…'));
    expect(props.onImport).toHaveBeenCalledWith('markdown');
    expect(screen.queryByRole('menu')).toBeNull();
  });

  it('removes an entry without closing and shows the empty list at once', () => {
    const recent = recentList([entry('only')]);
    const { props, button } = renderMenu(recent);
    fireEvent.click(button);
    fireEvent.click(screen.getByRole('button', { name: 'Remove' }));
    expect(props.onOpenRecent).not.toHaveBeenCalled();
    expect(screen.getByRole('menu')).toBeTruthy();
    expect(screen.getByText('No recent files')).toBeTruthy();
  });

  it('disables an entry without a cached copy and marks it stale', () => {
    const { props, button } = renderMenu(
      recentList([entry('stale', { content: undefined, title: '' }), entry('ok')]),
    );
    fireEvent.click(button);
    const [stale, ok] = screen.getAllByRole('button', { name: /Untitled Document|ok/ });
    expect((stale as HTMLButtonElement).disabled).toBe(true);
    expect(stale.title).toBe('Cache expired. Please reopen from disk.');
    expect(stale.textContent).toContain('Untitled Document');
    expect(ok.title).toBe('Open "ok" from recent list');
    expect(ok.textContent).toContain('just now · 3 nodes · 2048 B');
    fireEvent.click(ok);
    expect(props.onOpenRecent).toHaveBeenCalledWith('ok');
  });

  it.each([
    ['a string', '"yesterday"'],
    ['missing', undefined],
    ['null, as a lost number is written', 'null'],
    ['too large for a number', '1e999'],
  ])('shows an entry whose stored time is %s, without an age', (_name, savedAt) => {
    const time = savedAt === undefined ? '' : `"savedAt":${savedAt},`;
    const stored = `{"entries":[{"id":"doc_1","title":"Plan","name":"plan.qvplan","size":2048,"nodeCount":3,${time}"source":"save","content":"{}"}]}`;
    const recent = createRecentFiles({ storage: new MemoryStorage({ [RECENT_STORAGE_KEY]: stored }) });
    const { props, button } = renderMenu(recent);
    fireEvent.click(button);
    const row = screen.getByRole('button', { name: /Plan/ });
    expect(row.querySelector('.qv-recent-row__meta')!.textContent).toBe('3 nodes · 2.0 KB');
    fireEvent.click(row);
    expect(props.onOpenRecent).toHaveBeenCalledWith('doc_1');
  });

  it('reads the list again on the change event and on a storage event of its key', () => {
    const recent = recentList([]);
    const { button } = renderMenu(recent);
    fireEvent.click(button);
    recent.entries = [entry('new')];
    act(() => void window.dispatchEvent(new Event('qv-recent-changed')));
    expect(screen.getByText('new')).toBeTruthy();
    recent.entries = [entry('other')];
    act(() => void window.dispatchEvent(new StorageEvent('storage', { key: 'qv_plan:settings:v1' })));
    expect(screen.queryByText('other')).toBeNull();
    act(() => void window.dispatchEvent(new StorageEvent('storage', { key: 'qv_plan:recent:v1' })));
    expect(screen.getByText('other')).toBeTruthy();
  });

  it('closes on a press outside and on Escape', () => {
    const { button } = renderMenu(recentList([]));
    fireEvent.click(button);
    fireEvent.pointerDown(screen.getByRole('menu'));
    expect(screen.getByRole('menu')).toBeTruthy();
    fireEvent.pointerDown(screen.getByText('outside'));
    expect(screen.queryByRole('menu')).toBeNull();
    fireEvent.click(button);
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(screen.queryByRole('menu')).toBeNull();
  });
});

// What the Open menu needs of the recent-files list; the list itself is kept elsewhere.

export interface RecentRowEntry {
  id: string;
  title: string;
  name: string;
  size: number;
  nodeCount: number;
  savedAt: number;
  source: string;
  content?: string;
}

export interface RecentListSource {
  listRecent(): RecentRowEntry[];
  removeRecent(id: string): void;
  formatRelativeTime(savedAt: number): string;
  formatByteSize(size: number): string;
}

export const RECENT_STORAGE_KEY = 'qv_plan:recent:v1';

/** Until recent files are kept, the menu shows an empty list. */
export const noRecentFiles: RecentListSource = {
  listRecent: () => [],
  removeRecent: () => {},
  formatRelativeTime: (savedAt) => new Date(savedAt).toLocaleDateString(),
  formatByteSize: (size) => `${size} B`,
};

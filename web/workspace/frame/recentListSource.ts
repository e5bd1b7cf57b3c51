// What the Open menu needs of the recent-files list; the list itself is kept elsewhere.

export interface RecentRowEntry {
  id: string;
  title: string;
  name: string;
  size: number;
  nodeCount: number;
  /** As stored: not always a number. */
  savedAt: unknown;
  source: string;
  content?: string;
}

export interface RecentListSource {
  listRecent(): RecentRowEntry[];
  removeRecent(id: string): void;
  /** Null when the entry has no known time. */
  formatRelativeTime(savedAt: unknown): string | null;
  formatByteSize(size: number): string;
}

export const RECENT_STORAGE_KEY = 'qv_plan:recent:v1';

/** Until recent files are kept, the menu shows an empty list. */
export const noRecentFiles: RecentListSource = {
  listRecent: () => [],
  removeRecent: () => {},
  formatRelativeTime: () => null,
  formatByteSize: (size) => `${size} B`,
};

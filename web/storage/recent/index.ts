// The recent-files list: `recentFiles` fills the flows' recent seam and the Open menu's list source.
export {
  recentFiles,
  createRecentFiles,
  clampRecentLimit,
  RECENT_STORAGE_KEY,
  RECENT_CONTENT_MAX_BYTES,
  DEFAULT_RECENT_LIMIT,
  type RecentFiles,
  type RecentEntry,
  type RecentState,
  type RecentSource,
} from './recentFiles';
export { formatRelativeTime, formatByteSize } from './recentText';

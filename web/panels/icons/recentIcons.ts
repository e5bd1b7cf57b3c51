export const RECENT_ICONS_KEY = 'qv_plan:recent_icons:v1';
export const RECENT_ICONS_MAX = 16;

type IconStorage = Pick<Storage, 'getItem' | 'setItem'>;

function defaultStorage(): IconStorage | undefined {
  try {
    return globalThis.localStorage;
  } catch {
    // A page without storage access: no recent icons.
    return undefined;
  }
}

/** The recently used icons, newest first; anything unreadable counts as none. */
export function loadRecentIcons(storage: IconStorage | undefined = defaultStorage()): string[] {
  try {
    const raw = storage?.getItem(RECENT_ICONS_KEY);
    if (!raw) return [];
    const value: unknown = JSON.parse(raw);
    if (!Array.isArray(value)) return [];
    return value.filter((item): item is string => typeof item === 'string').slice(0, RECENT_ICONS_MAX);
  } catch {
    return [];
  }
}

/** Puts the emoji first; a failed write leaves the stored list as it was, silently. */
export function pushRecentIcon(emoji: string, storage: IconStorage | undefined = defaultStorage()): void {
  if (!emoji) return;
  const list = [emoji, ...loadRecentIcons(storage).filter((item) => item !== emoji)].slice(
    0,
    RECENT_ICONS_MAX,
  );
  try {
    storage?.setItem(RECENT_ICONS_KEY, JSON.stringify(list));
  } catch {
    // Storage full or refused.
  }
}

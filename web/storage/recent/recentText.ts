import { t } from '../../i18n';

/** Stored records are read unchecked: their time may be anything JSON holds, 1e999 (Infinity) included. */
export function isKnownTime(time: unknown): time is number {
  return typeof time === 'number' && Number.isFinite(time);
}

const MINUTE = 60_000;
const HOUR = 3_600_000;
const DAY = 86_400_000;
const RELATIVE_DAYS = 30;

/**
 * The age of a recent entry: rounded, not truncated, so 59.5 minutes read as "60m ago". A stored time
 * that is not a finite number has no age: null.
 */
export function formatRelativeTime(time: unknown, now: number = Date.now()): string | null {
  if (!isKnownTime(time)) return null;
  const d = Math.max(0, now - time);
  if (d < MINUTE) return t('time.justNow');
  if (d < HOUR) return t('time.minAgo', { n: Math.round(d / MINUTE) });
  if (d < DAY) return t('time.hourAgo', { n: Math.round(d / HOUR) });
  const days = Math.round(d / DAY);
  if (days < RELATIVE_DAYS) return t('time.dayAgo', { n: days });
  return new Date(time).toLocaleDateString();
}

const KIB = 1024;
const MIB = 1_048_576;

export function formatByteSize(bytes: number): string {
  if (bytes < KIB) return `${bytes} B`;
  if (bytes < MIB) return `${(bytes / KIB).toFixed(1)} KB`;
  return `${(bytes / MIB).toFixed(2)} MB`;
}

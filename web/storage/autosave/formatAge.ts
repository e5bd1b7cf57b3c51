import { t } from '../../i18n';
import { isKnownTime } from '../recent/recentText';

const MINUTE = 60_000;
const HOUR = 3_600_000;
const DAY = 86_400_000;

/**
 * The age of a record, each unit rounded to the nearest integer; days have no upper bound. A time that is not
 * a finite number (a hand-edited record) has no age.
 */
export function formatAge(savedAt: unknown, now: number = Date.now()): string | null {
  if (!isKnownTime(savedAt)) return null;
  const d = Math.max(0, now - savedAt);
  if (d < MINUTE) return t('time.secAgo', { n: Math.round(d / 1000) });
  if (d < HOUR) return t('time.minAgo', { n: Math.round(d / MINUTE) });
  if (d < DAY) return t('time.hourAgo', { n: Math.round(d / HOUR) });
  return t('time.dayAgo', { n: Math.round(d / DAY) });
}

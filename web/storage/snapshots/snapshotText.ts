import { t } from '../../i18n';
import { formatAge } from '../autosave/formatAge';
import { isKnownTime } from '../recent/recentText';

/** Null for a stored time that is not a finite number: the row then shows no age. */
export function formatSnapshotAge(savedAt: unknown, now: number = Date.now()): string | null {
  return formatAge(savedAt, now);
}

/** The local date and time of taking; null as for the age. */
export function formatSnapshotDate(savedAt: unknown): string | null {
  return isKnownTime(savedAt) ? new Date(savedAt).toLocaleString() : null;
}

const REASON_LABELS = {
  manual: 'history.snapshot.manual',
  open: 'history.snapshot.open',
  'pre-restore': 'history.snapshot.preRestore',
} as const;

/** No text for a reason this version does not know. */
export function snapshotReasonLabel(reason: string): string {
  return Object.hasOwn(REASON_LABELS, reason) ? t(REASON_LABELS[reason as keyof typeof REASON_LABELS]) : '';
}

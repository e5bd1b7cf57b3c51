import { t } from '../../i18n';
import { formatAge } from '../autosave/formatAge';

export function formatSnapshotAge(savedAt: number, now: number = Date.now()): string {
  return formatAge(savedAt, now);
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

import './ExportProgressSign.css';
import { useStore } from 'zustand';
import { t } from '../../i18n';
import { EXPORT_FORMAT_NAMES, type ExportProgress, type WorkKind } from '../flows/exportProgress';

/** A small notice while an export or a history dialog's restore or delete is under way; the newest is named. */
export function ExportProgressSign({ progress }: { progress: ExportProgress }) {
  const kind = useStore(progress, (s) => s.running.at(-1));
  if (!kind) return null;
  return (
    <div className="qv-export-progress" role="status">
      <span className="qv-export-progress__spinner" aria-hidden="true" />
      {signText(kind)}
    </div>
  );
}

function signText(kind: WorkKind): string {
  if (kind === 'restore') return t('history.restoring');
  if (kind === 'delete') return t('history.deleting');
  return t('canvas.exporting', { format: EXPORT_FORMAT_NAMES[kind] });
}

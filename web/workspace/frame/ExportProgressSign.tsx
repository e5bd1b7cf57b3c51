import './ExportProgressSign.css';
import { useStore } from 'zustand';
import { t } from '../../i18n';
import { EXPORT_FORMAT_NAMES, type ExportProgress } from '../flows/exportProgress';

/** A small notice while an export is under way; the newest one is named. */
export function ExportProgressSign({ progress }: { progress: ExportProgress }) {
  const kind = useStore(progress, (s) => s.running.at(-1));
  if (!kind) return null;
  return (
    <div className="qv-export-progress" role="status">
      <span className="qv-export-progress__spinner" aria-hidden="true" />
      {t('canvas.exporting', { format: EXPORT_FORMAT_NAMES[kind] })}
    </div>
  );
}

import './CrashCopyNotice.css';
import { useStore } from 'zustand';
import { useI18n } from '../../i18n';
import { dismissCrashCopyNotice, type CrashCopyNotice as Notice } from '../../storage/autosave';

/** Tells that the named document has no crash copy; it stays until closed, and the map stays usable. */
export function CrashCopyNotice({ notice }: { notice: Notice }) {
  const { t } = useI18n();
  const title = useStore(notice, (s) => s.title);
  if (title === null) return null;
  return (
    <div className="qv-crash-copy-notice" role="status">
      <span>{t('autosave.noCrashCopy', { title: title === '' ? t('autosave.recoverTitle') : title })}</span>
      <button
        type="button"
        className="qv-crash-copy-notice__close"
        aria-label={t('common.close')}
        title={t('common.close')}
        onClick={() => dismissCrashCopyNotice(notice)}
      >
        ×
      </button>
    </div>
  );
}

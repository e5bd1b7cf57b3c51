import './CrashCopyNotice.css';
import { useStore } from 'zustand';
import { useEditor } from '../../canvas/editor/EditorContext';
import { useI18n } from '../../i18n';
import { dismissCrashCopyNotice, shownNoCopy, type CrashCopyNotice as Notice } from '../../storage/autosave';

/** Tells that the active tab's document has no crash copy, and why; the map stays usable. */
export function CrashCopyNotice({ notice }: { notice: Notice }) {
  const { t } = useI18n();
  const editor = useEditor();
  const byDoc = useStore(notice, (s) => s.byDoc);
  const activeDocId = useStore(editor.store, (s) => s.activeDocId);
  const tabs = useStore(editor.store, (s) => s.tabs);
  const entry = shownNoCopy(byDoc, { activeDocId, tabs });
  if (entry === null) return null;
  const title = entry.title === '' ? t('autosave.recoverTitle') : entry.title;
  const text =
    entry.reason.kind === 'full'
      ? t('autosave.noCrashCopy', { title })
      : t('autosave.noCrashCopyFailed', { title, error: entry.reason.error });
  return (
    <div className="qv-crash-copy-notice" role="status">
      <span>{text}</span>
      <button
        type="button"
        className="qv-crash-copy-notice__close"
        aria-label={t('common.close')}
        title={t('common.close')}
        onClick={() => dismissCrashCopyNotice(activeDocId, notice)}
      >
        ×
      </button>
    </div>
  );
}

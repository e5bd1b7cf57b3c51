import './HistoryModal.css';
import { useMemo, useState } from 'react';
import { ModalDialog } from '../../canvas/dialog/ModalDialog';
import { useDialogEscape } from '../../canvas/dialog/useDialogEscape';
import { useI18n } from '../../i18n';
import type { MapDocument } from '../../model/types';
import { formatByteSize } from '../recent/recentText';
import { restoreFromSnapshot } from './restoreSnapshot';
import { snapshotStore, type SnapshotInfo, type SnapshotStore } from './snapshotStore';
import { formatSnapshotAge, formatSnapshotDate, snapshotReasonLabel } from './snapshotText';

export interface HistoryModalProps {
  open: boolean;
  onClose(): void;
  /** The active document: the dialog lists its snapshots and backs it up before a restore. */
  doc: MapDocument;
  /** Puts the restored document into the active tab; the root then clears the autosave record. */
  onRestore(doc: MapDocument): void;
  snapshots?: SnapshotStore;
  alert?: (message: string) => void;
  confirm?: (message: string) => boolean;
}

export function HistoryModal({
  open,
  onClose,
  doc,
  onRestore,
  snapshots = snapshotStore,
  alert = (message) => window.alert(message),
  confirm = (message) => window.confirm(message),
}: HistoryModalProps) {
  const { t } = useI18n();
  const [revision, setRevision] = useState(0);
  const docId = doc.id;
  const list = useMemo(() => {
    void revision; // every change the dialog makes bumps it, so the list is read again
    return open ? snapshots.listSnapshots(docId) : [];
  }, [open, docId, snapshots, revision]);
  const reread = () => setRevision((n) => n + 1);

  // No other Escape handler of the page acts on it.
  useDialogEscape(open, onClose, 'document');

  if (!open) return null;

  const restore = (snapshotId: string) => {
    const outcome = restoreFromSnapshot(snapshots, doc, snapshotId);
    if (outcome.kind === 'restored') {
      onRestore(outcome.doc);
      onClose();
      return;
    }
    alert(
      outcome.kind === 'corrupted'
        ? t('history.corruptedAlert')
        : t('canvas.saveFailed', { error: outcome.error }),
    );
    reread();
  };
  const remove = (snapshotId: string) => {
    snapshots.deleteSnapshot(docId, snapshotId);
    reread();
  };
  const clearAll = () => {
    if (!confirm(t('history.clearConfirm'))) return;
    snapshots.clearSnapshots(docId);
    reread();
  };

  return (
    <ModalDialog
      className="qv-history"
      title={t('history.title')}
      closeLabel={t('common.close')}
      onClose={onClose}
      closeOnPress
      footHint={t('history.footerHint')}
      actions={
        list.length > 0 && (
          <button type="button" className="qv-btn qv-btn--danger-ghost" onClick={clearAll}>
            {t('history.clearAll')}
          </button>
        )
      }
    >
      {list.length === 0 ? (
        <div className="qv-history__empty">
          <div className="qv-history__empty-title">{t('history.empty')}</div>
          <div className="qv-history__empty-hint">{t('history.emptyHint')}</div>
        </div>
      ) : (
        <ul className="qv-history__list">
          {list.map((snapshot) => (
            <HistoryRow
              key={snapshot.id}
              snapshot={snapshot}
              onRestore={() => restore(snapshot.id)}
              onDelete={() => remove(snapshot.id)}
            />
          ))}
        </ul>
      )}
    </ModalDialog>
  );
}

interface HistoryRowProps {
  snapshot: SnapshotInfo;
  onRestore(): void;
  onDelete(): void;
}

function HistoryRow({ snapshot, onRestore, onDelete }: HistoryRowProps) {
  const { t } = useI18n();
  const meta = [
    formatSnapshotAge(snapshot.savedAt),
    formatSnapshotDate(snapshot.savedAt),
    t('common.nodes', { n: snapshot.nodeCount }),
    formatByteSize(snapshot.sizeBytes),
  ]
    .filter((part) => part !== null)
    .join(' · ');
  return (
    <li className="qv-history__row">
      <div className="qv-history__row-main">
        <div className="qv-history__row-title">
          <span className={`qv-history__reason qv-history__reason--${snapshot.reason}`}>
            {snapshotReasonLabel(snapshot.reason)}
          </span>
          <span className="qv-history__row-doctitle">{snapshot.title || t('common.unnamed')}</span>
        </div>
        <div className="qv-history__row-meta">{meta}</div>
      </div>
      <div className="qv-history__row-actions">
        <button
          type="button"
          className="qv-btn qv-btn--primary"
          title={t('history.restoreTooltip')}
          onClick={onRestore}
        >
          {t('history.restore')}
        </button>
        <button
          type="button"
          className="qv-btn qv-btn--ghost"
          title={t('history.deleteTooltip')}
          onClick={onDelete}
        >
          {t('common.delete')}
        </button>
      </div>
    </li>
  );
}

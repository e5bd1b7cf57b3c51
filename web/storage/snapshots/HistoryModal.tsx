import './HistoryModal.css';
import { useEffect, useRef, useState } from 'react';
import { ModalDialog } from '../../canvas/dialog/ModalDialog';
import { useDialogEscape } from '../../canvas/dialog/useDialogEscape';
import { useI18n } from '../../i18n';
import type { MapDocument } from '../../model/types';
import { formatByteSize } from '../recent/recentText';
import { withSign, type HistoryWork } from './historyWork';
import { restoreFromSnapshot } from './restoreSnapshot';
import { snapshotStore, type SnapshotInfo, type SnapshotStore, type SnapshotTrouble } from './snapshotStore';
import { formatSnapshotAge, formatSnapshotDate, snapshotReasonLabel } from './snapshotText';

export interface HistoryModalProps {
  open: boolean;
  onClose(): void;
  /** The active document: the dialog lists its snapshots and backs it up before a restore. */
  doc: MapDocument;
  /** Puts the restored document into the active tab; the root then clears the autosave record. */
  onRestore(doc: MapDocument): void;
  snapshots?: SnapshotStore;
  /** Shows the page's sign of work until the returned function is called. */
  onWork?: (kind: HistoryWork) => () => void;
  alert?: (message: string) => void;
  confirm?: (message: string) => boolean;
}

export function HistoryModal({ open, ...props }: HistoryModalProps) {
  // Made anew at each opening, so a list read for an earlier one is never shown.
  return open ? <HistoryDialog {...props} /> : null;
}

function HistoryDialog({
  onClose,
  doc,
  onRestore,
  snapshots = snapshotStore,
  onWork,
  alert = (message) => window.alert(message),
  confirm = (message) => window.confirm(message),
}: Omit<HistoryModalProps, 'open'>) {
  const { t } = useI18n();
  const [revision, setRevision] = useState(0);
  const docId = doc.id;
  // The lists are read in the order of the flows' writes, so they arrive later; until they do, nothing
  // is shown rather than an empty state that may not hold.
  const [shown, setShown] = useState<Shown | null>(null);
  useEffect(() => {
    let current = true;
    void snapshots.listSnapshots(docId).then((rows) => {
      if (current) setShown({ docId, rows, trouble: snapshots.snapshotTrouble(docId) });
    });
    return () => {
      current = false;
    };
  }, [docId, snapshots, revision]);
  const reread = () => setRevision((n) => n + 1);
  const busy = useRef(false);

  // No other Escape handler of the page acts on it.
  useDialogEscape(true, onClose, 'document');

  const list = shown?.docId === docId ? shown.rows : null;
  const trouble = shown?.docId === docId ? shown.trouble : null;

  const restore = async (snapshotId: string) => {
    // One restore at a time: a second press would back up the document the first one is replacing.
    if (busy.current) return;
    busy.current = true;
    try {
      const outcome = await withSign(
        async () => {
          const result = await restoreFromSnapshot(snapshots, doc, snapshotId);
          if (result.kind !== 'restored') return result;
          onRestore(result.doc);
          onClose();
          // The sign stays until the restored map has been drawn.
          await nextFrame();
          return result;
        },
        onWork && (() => onWork('restore')),
      );
      if (outcome.kind === 'restored') return;
      alert(
        outcome.kind === 'corrupted'
          ? t('history.corruptedAlert')
          : t('canvas.saveFailed', { error: outcome.error }),
      );
      reread();
    } finally {
      busy.current = false;
    }
  };
  const remove = async (snapshotId: string) => {
    await withSign(() => snapshots.deleteSnapshot(docId, snapshotId), onWork && (() => onWork('delete')));
    reread();
  };
  const clearAll = async () => {
    if (!confirm(t('history.clearConfirm'))) return;
    await snapshots.clearSnapshots(docId);
    reread();
  };
  const troubleText = trouble && troubleMessage(trouble, t);

  return (
    <ModalDialog
      className="qv-history"
      title={t('history.title')}
      closeLabel={t('common.close')}
      onClose={onClose}
      closeOnPress
      footHint={t('history.footerHint')}
      actions={
        list !== null &&
        list.length > 0 && (
          <button type="button" className="qv-btn qv-btn--danger-ghost" onClick={() => void clearAll()}>
            {t('history.clearAll')}
          </button>
        )
      }
    >
      {list === null ? null : list.length === 0 ? (
        <div className="qv-history__empty">
          <div className="qv-history__empty-title">{t('history.empty')}</div>
          <div
            className={troubleText ? 'qv-history__empty-hint qv-history__trouble' : 'qv-history__empty-hint'}
          >
            {troubleText ?? t('history.emptyHint')}
          </div>
        </div>
      ) : (
        <>
          {troubleText && <p className="qv-history__trouble">{troubleText}</p>}
          <ul className="qv-history__list">
            {list.map((snapshot) => (
              <HistoryRow
                key={snapshot.id}
                snapshot={snapshot}
                onRestore={() => void restore(snapshot.id)}
                onDelete={() => void remove(snapshot.id)}
              />
            ))}
          </ul>
        </>
      )}
    </ModalDialog>
  );
}

/** Settles once the frame after the next one has begun, when what the page changed has been painted. */
function nextFrame(): Promise<void> {
  return new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => resolve())));
}

interface Shown {
  docId: string;
  rows: SnapshotInfo[];
  trouble: SnapshotTrouble | null;
}

/** Said instead of the promise that snapshots are taken, when this map's latest one was not kept. */
function troubleMessage(trouble: SnapshotTrouble, t: ReturnType<typeof useI18n>['t']): string {
  if (trouble.kind === 'tooLarge') return t('history.tooLarge');
  return t('history.notKept', { error: trouble.kind === 'full' ? t('history.storageFull') : trouble.error });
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

// History snapshots: `snapshotStore` fills the flows' snapshot seam; `HistoryModal` is the dialog.
export {
  snapshotStore,
  createSnapshotStore,
  snapshotKey,
  MAX_SNAPSHOTS,
  type Snapshot,
  type SnapshotInfo,
  type SnapshotReason,
  type SnapshotStore,
  type SnapshotTrouble,
} from './snapshotStore';
export { restoreFromSnapshot, type RestoreOutcome } from './restoreSnapshot';
export { formatSnapshotAge, snapshotReasonLabel } from './snapshotText';
export { HistoryModal, type HistoryModalProps } from './HistoryModal';

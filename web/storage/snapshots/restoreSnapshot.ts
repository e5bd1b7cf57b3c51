import type { MapDocument } from '../../model/types';
import type { SnapshotStore } from './snapshotStore';

export type RestoreOutcome =
  { kind: 'restored'; doc: MapDocument } | { kind: 'corrupted' } | { kind: 'backupFailed'; error: string };

/**
 * The chosen snapshot is read before the "pre-restore" copy is stored, so a full list never pushes
 * out the one being restored; a copy that cannot be stored stops the restore, since the current
 * document, its undo history and its autosave would be lost with nothing to go back to.
 */
export async function restoreFromSnapshot(
  store: Pick<SnapshotStore, 'loadSnapshotDocument' | 'takeSnapshotOrThrow'>,
  current: MapDocument,
  snapshotId: string,
): Promise<RestoreOutcome> {
  const restored = await store.loadSnapshotDocument(current.id, snapshotId);
  try {
    await store.takeSnapshotOrThrow(current, 'pre-restore');
  } catch (error) {
    return { kind: 'backupFailed', error: error instanceof Error ? error.message : String(error) };
  }
  return restored ? { kind: 'restored', doc: restored } : { kind: 'corrupted' };
}

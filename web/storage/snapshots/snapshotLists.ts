// Where a document's list of snapshots is kept: in a browser the page's local storage, which makes room
// among other maps' old snapshots when it is full; inside the desktop program files the shell keeps, whose
// room is the disk's, so a map of any size keeps its history.
import { pageLocalStorage, readStoredText, type PageStorage } from '../local/pageStorage';
import { readHistoryList, removeHistoryList, writeHistoryList } from '../shell/historyLists';
import { isDesktopShell } from '../shell/isDesktopShell';
import { storeMakingRoom } from './makeRoom';

export const SNAPSHOT_KEY_PREFIX = 'qv_plan:snap:';

export function snapshotKey(docId: string): string {
  return SNAPSHOT_KEY_PREFIX + docId;
}

export interface SnapshotLists {
  /** The stored list's text, or null when none is kept. */
  read(docId: string): Promise<string | null>;
  /** Rejects when the list cannot be kept; the stored one then stays as it was. */
  write(docId: string, text: string, rowText: (row: unknown) => string): Promise<void>;
  remove(docId: string): Promise<void>;
}

export function pageSnapshotLists(storage: PageStorage = pageLocalStorage): SnapshotLists {
  return {
    read: async (docId) => readStoredText(storage, snapshotKey(docId)),
    write: async (docId, text, rowText) =>
      storeMakingRoom(storage, SNAPSHOT_KEY_PREFIX, snapshotKey(docId), text, rowText),
    remove: async (docId) => storage.removeItem(snapshotKey(docId)),
  };
}

export interface ShellHistory {
  read(docId: string): Promise<Uint8Array | null>;
  write(docId: string, bytes: Uint8Array): Promise<void>;
  remove(docId: string): Promise<void>;
}

const shellHistory: ShellHistory = {
  read: readHistoryList,
  write: writeHistoryList,
  remove: removeHistoryList,
};

/**
 * The shell's files. A list an earlier version left in the page's storage is read until the document's
 * next change, which stores it, with that change, in the shell's file and then frees the storage.
 */
export function shellSnapshotLists(
  storage: PageStorage = pageLocalStorage,
  shell: ShellHistory = shellHistory,
): SnapshotLists {
  return {
    async read(docId) {
      const bytes = await shell.read(docId);
      return bytes === null ? readStoredText(storage, snapshotKey(docId)) : new TextDecoder().decode(bytes);
    },
    async write(docId, text) {
      await shell.write(docId, new TextEncoder().encode(text));
      forget(storage, docId);
    },
    async remove(docId) {
      await shell.remove(docId);
      forget(storage, docId);
    },
  };
}

function forget(storage: PageStorage, docId: string): void {
  try {
    storage.removeItem(snapshotKey(docId));
  } catch {
    // A key that stays is read only while the shell keeps no list for the document.
  }
}

/** The shell's files inside the desktop program, the page's storage in a browser. */
export function hostSnapshotLists(): SnapshotLists {
  return isDesktopShell() ? shellSnapshotLists() : pageSnapshotLists();
}

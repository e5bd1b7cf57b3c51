// Where the record goes inside the desktop program: a file the shell keeps, whose failures come back to
// the page (the web view's own storage fails its disk writes out of the page's sight). A browser has none.
import { hostPictureKeeper } from '../pictures/hostPictures';
import { recordPictures, type RecordPictures } from '../pictures/recordPictures';
import { clearAutosaveCopy, readAutosaveCopy, writeAutosaveText } from '../shell/autosaveCopy';
import { isDesktopShell } from '../shell/isDesktopShell';

export interface AutosaveCopyStore {
  /** The record's text, or null when none is kept. */
  read(): Promise<string | null>;
  /**
   * Hands the record's text over at once, so a write asked for while the page is leaving still goes out.
   * Rejects with the cause when it is not kept.
   */
  write(text: string): Promise<void>;
  clear(): Promise<void>;
  /** Where the store keeps a record's pictures apart: the record of a map with pictures is its own. */
  pictures?: RecordPictures;
}

const shellCopy: AutosaveCopyStore = {
  read: async () => {
    const bytes = await readAutosaveCopy();
    return bytes === null ? null : new TextDecoder().decode(bytes);
  },
  write: writeAutosaveText,
  clear: () => clearAutosaveCopy(),
};

/** The shell's store inside the desktop program; null in a browser. */
export function hostAutosaveCopy(): AutosaveCopyStore | null {
  if (!isDesktopShell()) return null;
  const keeper = hostPictureKeeper();
  return keeper ? { ...shellCopy, pictures: recordPictures(keeper) } : shellCopy;
}

/** A failed removal leaves a copy the next start may offer, as a failed removal of the key does. */
export function clearCopy(copy: AutosaveCopyStore | null): void {
  copy?.clear().catch(() => {});
}

// Where the record goes inside the desktop program: a file the shell keeps, whose failures come back to
// the page (the web view's own storage fails its disk writes out of the page's sight). A browser has none.
import { clearAutosaveCopy, readAutosaveCopy, writeAutosaveRecord } from '../shell/autosaveCopy';
import { isDesktopShell } from '../shell/isDesktopShell';
import type { AutosaveRecord } from './autosaveRecord';

export interface AutosaveCopyStore {
  /** The record's text, or null when none is kept. */
  read(): Promise<string | null>;
  /**
   * Hands the record over at once, so a write asked for while the page is leaving still goes out.
   * Rejects with the cause when it is not kept.
   */
  write(record: AutosaveRecord): Promise<void>;
  clear(): Promise<void>;
}

const shellCopy: AutosaveCopyStore = {
  read: async () => {
    const bytes = await readAutosaveCopy();
    return bytes === null ? null : new TextDecoder().decode(bytes);
  },
  write: writeAutosaveRecord,
  clear: () => clearAutosaveCopy(),
};

/** The shell's store inside the desktop program; null in a browser. */
export function hostAutosaveCopy(): AutosaveCopyStore | null {
  return isDesktopShell() ? shellCopy : null;
}

/** A failed removal leaves a copy the next start may offer, as a failed removal of the key does. */
export function clearCopy(copy: AutosaveCopyStore | null): void {
  copy?.clear().catch(() => {});
}

// The shell's keeping of the crash-recovery record: one file whose place the shell chooses, so no call
// names a path.
import { toBytes } from './fs';
import { invoke } from './invoke';

/** The stored record's bytes, or null when the shell keeps none. */
export async function readAutosaveCopy(): Promise<Uint8Array | null> {
  const value = await invoke('plugin:autosave|read');
  return value === null || value === undefined ? null : toBytes(value);
}

/** How the shell's failed write begins; the system's cause follows it. */
const NOT_WRITTEN = 'the crash copy could not be written: ';
/** The cause the shell gives for a full disk or an exhausted quota. */
const DISK_FULL = 'the disk is full';

/**
 * The one way a record's text reaches the shell: as raw bytes through the bytes port rather than inside
 * the JSON. Rejects with the system's cause alone when the file is not written, as a
 * quota error when the disk is full, as a full storage refuses.
 */
export async function writeAutosaveText(text: string): Promise<void> {
  const bytes = new TextEncoder().encode(text);
  try {
    await invoke('plugin:autosave|write', bytes);
  } catch (error) {
    const text = error instanceof Error ? error.message : String(error);
    const cause = text.startsWith(NOT_WRITTEN) ? text.slice(NOT_WRITTEN.length) : text;
    throw cause === DISK_FULL ? new DOMException(cause, 'QuotaExceededError') : new Error(cause);
  }
}

export async function clearAutosaveCopy(): Promise<void> {
  await invoke('plugin:autosave|clear');
}

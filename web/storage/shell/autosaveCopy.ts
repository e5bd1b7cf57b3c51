// The shell's keeping of the crash-recovery record when the page's own storage refuses it: one file whose
// place the shell chooses, so no call names a path.
import { toBytes } from './fs';
import { invoke } from './invoke';

/** The stored record's bytes, or null when the shell keeps none. */
export async function readAutosaveCopy(): Promise<Uint8Array | null> {
  const value = await invoke('plugin:autosave|read');
  return value === null || value === undefined ? null : toBytes(value);
}

/** Raw bytes, so a large record goes through the bytes port rather than inside the JSON. */
export async function writeAutosaveCopy(bytes: Uint8Array): Promise<void> {
  await invoke('plugin:autosave|write', bytes);
}

export async function clearAutosaveCopy(): Promise<void> {
  await invoke('plugin:autosave|clear');
}

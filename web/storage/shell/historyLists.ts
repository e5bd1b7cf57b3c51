// The shell's keeping of the history snapshots: one list per document, in a folder the shell chooses, so
// a call names a document, never a path.
import { toBytes } from './fs';
import { invoke } from './invoke';

/** The stored list's bytes, or null when the shell keeps none for the document. */
export async function readHistoryList(docId: string): Promise<Uint8Array | null> {
  const value = await invoke('plugin:history|read', { docId });
  return value === null || value === undefined ? null : toBytes(value);
}

/** Raw bytes, so a list of large maps goes through the bytes port rather than inside the JSON. */
export async function writeHistoryList(docId: string, bytes: Uint8Array): Promise<void> {
  await invoke('plugin:history|write', bytes, { headers: { docId: encodeURIComponent(docId) } });
}

export async function removeHistoryList(docId: string): Promise<void> {
  await invoke('plugin:history|remove', { docId });
}

// The shell's keeping of the crash copy's and the history's pictures: the page hands over a picture's bytes
// and is told the name the shell gave them (their SHA-256), so no call names a path.
import { toBytes } from './fs';
import { invoke } from './invoke';

/** Raw bytes, through the bytes port; the name the shell keeps them under. */
export async function putPicture(bytes: Uint8Array): Promise<string> {
  const value = await invoke<unknown>('plugin:pictures|put', bytes);
  const name = typeof value === 'object' && value !== null ? (value as { sha256?: unknown }).sha256 : null;
  if (typeof name !== 'string') throw new Error('the shell kept no picture');
  return name;
}

export async function readPicture(sha256: string): Promise<Uint8Array> {
  return toBytes(await invoke('plugin:pictures|read', { sha256 }));
}

// The credential binding: secrets kept in the desktop's protected credential storage, one per name.
import { invoke } from './invoke';

/** Keeps `secret` under `name`, replacing what was kept there. */
export async function setSecret(name: string, secret: string): Promise<void> {
  await invoke('plugin:credentials|set', { name, secret });
}

/** The secret kept under `name`, or null when there is none. */
export async function getSecret(name: string): Promise<string | null> {
  const value = await invoke<unknown>('plugin:credentials|get', { name });
  return typeof value === 'string' ? value : null;
}

export async function deleteSecret(name: string): Promise<void> {
  await invoke('plugin:credentials|delete', { name });
}

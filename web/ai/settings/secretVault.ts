// Provider secrets held apart from the stored record: in memory for the page, and inside the desktop
// program also in the protected credential storage. Reads are synchronous from memory; the
// credential store is asynchronous, so it fills memory at start and every change is written back.
import { deleteSecret, getSecret, setSecret } from '../../storage/shell/credentials';
import { isDesktopShell } from '../../storage/shell/isDesktopShell';

const secrets = new Map<string, string>();
// Bumped by every local change of a name, so a value read from the store before it is not applied.
const generations = new Map<string, number>();
const listeners = new Set<() => void>();
let version = 0;

interface PendingWrite {
  value: string;
  settle: ((stored: boolean) => void)[];
}
interface Lane {
  running: boolean;
  pending: PendingWrite | null;
}
const lanes = new Map<string, Lane>();
const idleWaiters = new Set<() => void>();
let holds = 0;

/**
 * Why the credential store keeps no secret in this run: no keyring answers, the keyring stayed locked, or
 * another failure. Secrets are then held in memory for this run only.
 */
export type KeyringTrouble = { kind: 'missing' } | { kind: 'locked' } | { kind: 'failed'; error: string };
let trouble: KeyringTrouble | null = null;

// The shell's texts for the two failures the user can act on.
const KEYRING_MISSING = 'no keyring answers on the session bus';
const KEYRING_LOCKED = 'the keyring is locked';

function troubleOf(error: unknown): KeyringTrouble {
  const text = errorText(error);
  if (text === KEYRING_MISSING) return { kind: 'missing' };
  if (text === KEYRING_LOCKED) return { kind: 'locked' };
  return { kind: 'failed', error: text };
}

function setTrouble(next: KeyringTrouble | null): void {
  if (JSON.stringify(next) === JSON.stringify(trouble)) return;
  trouble = next;
  notifySecretListeners();
}

/** The credential store's latest failure, or null while it keeps what it is given. */
export function keyringTrouble(): KeyringTrouble | null {
  return trouble;
}

export function notifySecretListeners(): void {
  version += 1;
  for (const listener of [...listeners]) listener();
}

export function subscribeSecrets(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/** Changes with every secret that arrives or changes, and with every saved record. */
export function secretsVersion(): number {
  return version;
}

export function secretOf(name: string): string | undefined {
  return secrets.get(name);
}

export function knownSecretNames(): string[] {
  return [...secrets.keys()];
}

function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

async function runLane(name: string, lane: Lane): Promise<void> {
  lane.running = true;
  while (lane.pending && holds === 0) {
    const write = lane.pending;
    lane.pending = null;
    let stored = true;
    try {
      if (write.value === '') await deleteSecret(name);
      else await setSecret(name, write.value);
      if (write.value !== '') setTrouble(null);
    } catch (error) {
      stored = false;
      // The shell's error names the failure only; the secret is never part of it.
      console.warn('[ai-settings] credential write failed:', errorText(error));
      setTrouble(troubleOf(error));
    }
    for (const settle of write.settle) settle(stored);
  }
  lane.running = false;
  if (lane.pending) return;
  lanes.delete(name);
  if (lanes.size === 0) for (const wake of [...idleWaiters]) wake();
}

/**
 * Keeps credential writes waiting (memory takes every change at once) until the returned release is called,
 * once per hold. A locked keyring answers the first write with the desktop's unlock prompt, which takes the
 * keyboard: while a key is being typed, the rest of it would go into that prompt.
 */
export function holdSecretWrites(): () => void {
  holds += 1;
  let released = false;
  return () => {
    if (released) return;
    released = true;
    holds -= 1;
    if (holds > 0) return;
    for (const [name, lane] of lanes) if (!lane.running && lane.pending) void runLane(name, lane);
  };
}

/**
 * Keeps `value` under `name` ("" removes it). Inside the desktop program the write goes to the
 * credential store; writes of one name are sent one after another and only the newest waiting one is
 * sent, so keystrokes can never leave an older value stored. Resolves true once the value (or a newer
 * one) is stored; outside the desktop program memory is all there is, so it resolves true at once.
 */
export function putSecret(name: string, value: string): Promise<boolean> {
  if (value === '') secrets.delete(name);
  else secrets.set(name, value);
  generations.set(name, (generations.get(name) ?? 0) + 1);
  notifySecretListeners();
  if (!isDesktopShell()) return Promise.resolve(true);
  return new Promise((settle) => {
    let lane = lanes.get(name);
    if (!lane) {
      lane = { running: false, pending: null };
      lanes.set(name, lane);
    }
    const waiting = lane.pending?.settle ?? [];
    lane.pending = { value, settle: [...waiting, settle] };
    if (!lane.running && holds === 0) void runLane(name, lane);
  });
}

/** Reads the named secrets from the credential store into memory, unless changed here meanwhile. */
export async function fetchSecrets(names: readonly string[]): Promise<void> {
  if (!isDesktopShell() || names.length === 0) return;
  let arrived = false;
  await Promise.all(
    names.map(async (name) => {
      const generation = generations.get(name) ?? 0;
      try {
        const value = await getSecret(name);
        if ((generations.get(name) ?? 0) !== generation || value === null || value === '') return;
        secrets.set(name, value);
        arrived = true;
      } catch (error) {
        console.warn('[ai-settings] credential read failed:', errorText(error));
        setTrouble(troubleOf(error));
      }
    }),
  );
  if (arrived) notifySecretListeners();
}

/** Resolves once no credential write is waiting or under way. */
export function secretWritesSettled(): Promise<void> {
  if (lanes.size === 0) return Promise.resolve();
  return new Promise((wake) => {
    const done = () => {
      idleWaiters.delete(done);
      wake();
    };
    idleWaiters.add(done);
  });
}

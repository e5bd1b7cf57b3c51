// The measured operations, run inside the page so that JSON, the worker, the timers and the storage
// steps are the engine's own. Shared by the page and the report, which names the operations.

export const FLOOR = 'JSON.stringify (floor)';
export const TARGETS = ['autosave write', 'snapshot', 'recent record'] as const;
export const UNCHANGED = 'autosave, unchanged';
/** What a save or an open does after the file: a recent record and a snapshot of one document. */
export const SAVE = 'recent record + snapshot';
export const OPS = [FLOOR, ...TARGETS, UNCHANGED, SAVE] as const;
export type Op = (typeof OPS)[number];

export interface SubjectResult {
  size: number;
  /** How many times one measured run repeats its operation. */
  repeat: number;
  /** Storage writes made by autosaves of an unchanged document. */
  unchangedWrites: number;
  /** Whether the last snapshot and recent entry read back as the document. */
  sound: boolean;
}

export interface StorageBench {
  prepare(sizes: number[]): Promise<SubjectResult[]>;
  /** Runs the operation on the subject `repeat` times, each until what it stores is stored; gives the wall ms of one. */
  run(subject: number, op: Op): Promise<number>;
  /** Forgets the counts taken so far (the warm-up rounds). */
  reset(): void;
  results(): Promise<SubjectResult[]>;
}

declare global {
  interface Window {
    storageBench: StorageBench;
  }
}

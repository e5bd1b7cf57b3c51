// The measured operations, run inside the page so that JSON, UTF-8, base64 and the timers are the
// engine's own. Shared by the page and the report, which names the operations.

export const FLOOR = 'JSON.stringify (floor)';
export const TARGETS = ['autosave write', 'snapshot', 'recent record'] as const;
export const UNCHANGED = 'autosave, unchanged';
/** What a save or an open does after the file: a recent record and a snapshot of one document. */
export const SAVE = 'recent record + snapshot';
/** The parts of a snapshot, timed on their own to show where its time goes. */
export const TRACE = ['serializeDocument', 'UTF-8 encode', 'gzip level 6', 'base64'] as const;
export const OPS = [FLOOR, ...TARGETS, UNCHANGED, SAVE, ...TRACE] as const;
export type Op = (typeof OPS)[number];

export type Samples = Record<Op, number[]>;

export interface SubjectResult {
  size: number;
  samples: Samples;
  /** Storage writes made by autosaves of an unchanged document. */
  unchangedWrites: number;
  /** Whether the last snapshot and recent entry read back as the document. */
  sound: boolean;
}

export interface StorageBench {
  prepare(sizes: number[]): void;
  round(): void;
  /** Forgets the samples taken so far (the warm-up rounds). */
  reset(): void;
  results(): SubjectResult[];
}

declare global {
  interface Window {
    storageBench: StorageBench;
  }
}

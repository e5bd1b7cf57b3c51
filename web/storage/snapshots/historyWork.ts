// The history dialog's work that can outlast a moment, told by the page's sign of work.
export type HistoryWork = 'restore' | 'delete';

/** A sign shown only once the work has taken this long, so a quick one does not flash. */
export const HISTORY_SIGN_DELAY_MS = 150;

export interface SignTimers {
  setTimeout(callback: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
}

const windowTimers: SignTimers = {
  setTimeout: (callback, ms) => globalThis.setTimeout(callback, ms),
  clearTimeout: (handle) => globalThis.clearTimeout(handle as ReturnType<typeof setTimeout>),
};

/** Runs `work`, with the sign begun by `begin` from a moment after it starts until it settles. */
export async function withSign<T>(
  work: () => Promise<T>,
  begin: (() => () => void) | undefined,
  timers: SignTimers = windowTimers,
): Promise<T> {
  let end: (() => void) | null = null;
  const timer = begin ? timers.setTimeout(() => (end = begin()), HISTORY_SIGN_DELAY_MS) : null;
  try {
    return await work();
  } finally {
    if (timer !== null) timers.clearTimeout(timer);
    (end as (() => void) | null)?.();
  }
}

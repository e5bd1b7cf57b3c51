/** The clocks the interaction cores run on; injected so tests and benchmarks can drive them. */
export interface EditorTimers {
  setTimeout(callback: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
  requestAnimationFrame(callback: (ts: number) => void): unknown;
  cancelAnimationFrame(handle: unknown): void;
  now(): number;
}

/** Looks the globals up at call time, so fake timers installed after import still apply. */
export const globalTimers: EditorTimers = {
  setTimeout: (callback, ms) => globalThis.setTimeout(callback, ms),
  clearTimeout: (handle) => globalThis.clearTimeout(handle as ReturnType<typeof setTimeout>),
  requestAnimationFrame: (callback) => globalThis.requestAnimationFrame(callback),
  cancelAnimationFrame: (handle) => globalThis.cancelAnimationFrame(handle as number),
  now: () => performance.now(),
};

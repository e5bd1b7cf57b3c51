// The core binding: one call function that hands its arguments unchanged to the shell's bridge.

export type InvokeArgs = Record<string, unknown> | ArrayBuffer | ArrayBufferView | unknown[];

export interface InvokeOptions {
  headers?: Record<string, string>;
}

export interface ShellInternals {
  invoke(command: string, args?: InvokeArgs, options?: InvokeOptions): Promise<unknown>;
}

export function shellInternals(): ShellInternals | undefined {
  return (globalThis as { __SHELL_INTERNALS__?: ShellInternals }).__SHELL_INTERNALS__;
}

/** Rejects with the shell's error text (a string) when the shell refuses or fails the call. */
export function invoke<T = unknown>(command: string, args?: InvokeArgs, options?: InvokeOptions): Promise<T> {
  const internals = shellInternals();
  if (!internals) return Promise.reject(new Error('not running inside the desktop shell'));
  return internals.invoke(command, args, options) as Promise<T>;
}

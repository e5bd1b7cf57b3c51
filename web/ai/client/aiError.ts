export type AiErrorCode = 'aborted' | 'network' | 'auth' | 'rate-limit' | 'http' | 'parse';

/** A failed request; `message` is already in the user's language. */
export class AiError extends Error {
  readonly code: AiErrorCode;
  readonly status?: number;

  constructor(code: AiErrorCode, message: string, status?: number) {
    super(message);
    this.name = 'AiError';
    this.code = code;
    if (status !== undefined) this.status = status;
  }
}

export function isAiError(value: unknown): value is AiError {
  return value instanceof AiError;
}

import { t } from '../../i18n';
import { errorMessage, firstChars } from '../text';
import { AiError } from './aiError';

const ERROR_BODY_LIMIT = 200;

/** Hides every secret in a text meant for the user; a service may echo the key it was sent. */
export function maskSecrets(text: string, secrets: readonly string[]): string {
  let masked = text;
  // Longest first, so a secret holding another is hidden whole.
  const ordered = secrets.filter((s) => s !== '').sort((a, b) => b.length - a.length);
  for (const secret of ordered) masked = masked.split(secret).join('***');
  return masked;
}

/**
 * Sends the request and turns a failed send or a failing status into an `AiError`. The request is
 * built inside, so a header the platform refuses (a hand-edited record) fails as a send would.
 */
export async function fetchChecked(
  url: string,
  init: () => RequestInit,
  signal: AbortSignal | undefined,
  secrets: readonly string[],
): Promise<Response> {
  let response: Response;
  try {
    response = await fetch(url, { ...init(), signal });
  } catch (error) {
    if (signal?.aborted) throw new AiError('aborted', t('ai.core.aborted'));
    throw new AiError(
      'network',
      t('ai.core.networkError', { error: maskSecrets(errorMessage(error), secrets) }),
    );
  }
  if (response.ok) return response;
  let body = '';
  try {
    body = await response.text();
  } catch {
    // An unreadable body counts as empty.
  }
  const text = firstChars(maskSecrets(body, secrets), ERROR_BODY_LIMIT);
  const { status } = response;
  if (status === 401 || status === 403) {
    throw new AiError('auth', t('ai.core.authFailed', { status: String(status), text }), status);
  }
  if (status === 429) throw new AiError('rate-limit', t('ai.core.rateLimited', { text }), status);
  throw new AiError('http', `HTTP ${status}: ${text}`, status);
}

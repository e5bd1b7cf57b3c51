/** The URL the editor starts with; committing it unchanged writes nothing. */
export const LINK_URL_START = 'https://';

/** A scheme and its colon ("https:", "mailto:"), but not a host and its port ("localhost:8080/"). */
const FULL_ADDRESS = /^[a-z][a-z0-9+.-]*:(?!\d+(?:[/?#]|$))/i;

/**
 * The field's address as the user meant it: a whole address typed or pasted after the field's start
 * ("https://https://example.org") keeps only its own scheme.
 */
export function addressOf(urlField: string): string {
  const url = urlField.trim();
  const rest = url.slice(LINK_URL_START.length);
  return url.startsWith(LINK_URL_START) && FULL_ADDRESS.test(rest) ? rest : url;
}

/**
 * The link a commit writes: the text is the first of the text field, the selected text and the URL
 * that is not blank, trimmed; null when the URL is empty or only a bare scheme.
 */
export function linkToInsert(
  textField: string,
  initialText: string,
  urlField: string,
): { text: string; url: string } | null {
  const url = addressOf(urlField);
  if (url === '' || url === 'https://' || url === 'http://') return null;
  const text = [textField, initialText, url].find((candidate) => candidate.trim() !== '') ?? url;
  return { text: text.trim(), url };
}

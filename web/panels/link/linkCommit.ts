/** The URL the editor starts with; committing it unchanged writes nothing. */
export const LINK_URL_START = 'https://';

/** A scheme and its colon ("https:", "mailto:"), but not a host and its port ("localhost:8080/"). */
const FULL_ADDRESS = /^[a-z][a-z0-9+.-]*:(?!\d+(?:[/?#]|$))/i;

/** What follows the field's start when that is a whole address of its own, without its blanks. */
function ownAddress(urlField: string): string | null {
  if (!urlField.startsWith(LINK_URL_START)) return null;
  const rest = urlField.slice(LINK_URL_START.length).trim();
  return FULL_ADDRESS.test(rest) ? rest : null;
}

/**
 * The field's address as the user meant it: a whole address typed or pasted after the field's start
 * ("https://https://example.org", "https://  https://example.org ") keeps only its own scheme.
 */
export function addressOf(urlField: string): string {
  const url = urlField.trim();
  return ownAddress(url) ?? url;
}

/**
 * The field once a whole address was typed or pasted after its start: that address alone, with the
 * caret where it stood in it; null while the field holds no such address. A colon at the end may yet
 * be a host's port, so the start goes at the key after it.
 */
export function fieldWithOwnAddress(
  urlField: string,
  caret: number,
): { value: string; caret: number } | null {
  const value = ownAddress(urlField);
  if (value === null || value.endsWith(':')) return null;
  const from = urlField.indexOf(value, LINK_URL_START.length);
  return { value, caret: Math.min(Math.max(caret - from, 0), value.length) };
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

/** The URL the editor starts with; committing it unchanged writes nothing. */
export const LINK_URL_START = 'https://';

/**
 * The link a commit writes: the text is the first of the text field, the selected text and the URL
 * that is not blank, trimmed; null when the URL is empty or only a bare scheme.
 */
export function linkToInsert(
  textField: string,
  initialText: string,
  urlField: string,
): { text: string; url: string } | null {
  const url = urlField.trim();
  if (url === '' || url === 'https://' || url === 'http://') return null;
  const text = [textField, initialText, urlField].find((candidate) => candidate.trim() !== '') ?? url;
  return { text: text.trim(), url };
}

// The name offered in a save dialog, built from a document title.

// Path separators would turn the suggestion into a folder, and control characters are refused by file systems.
// eslint-disable-next-line no-control-regex
const UNSAFE_IN_FILE_NAME = /[/\\\u0000-\u001f\u007f-\u009f]/g;

/**
 * The title with separators and control characters replaced by "_"; "mind" stands for an empty title,
 * and for none at all, which a file may lack.
 */
export function baseFileName(title: string | undefined): string {
  const safe = typeof title === 'string' ? title.replace(UNSAFE_IN_FILE_NAME, '_') : '';
  return safe === '' ? 'mind' : safe;
}

/** `extension` is given without its dot, e.g. "qvplan" or "png". */
export function suggestedFileName(title: string | undefined, extension: string): string {
  return `${baseFileName(title)}.${extension}`;
}

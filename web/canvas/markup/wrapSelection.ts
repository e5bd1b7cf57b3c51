/**
 * Wraps the page's current selection in `open` and `close` as if typed, so the field's own undo keeps it.
 * With nothing selected the caret ends between the two markers.
 */
export function wrapSelection(open: string, close: string): boolean {
  const selection = window.getSelection();
  if (selection === null || selection.rangeCount === 0) return false;
  const selected = selection.getRangeAt(0).toString();
  // The editing command is deprecated but is the only way to replace a selection that joins native undo.
  if (!document.execCommand('insertText', false, open + selected + close)) return false;
  if (selected === '') {
    for (let i = 0; i < close.length; i++) selection.modify('move', 'backward', 'character');
  }
  return true;
}

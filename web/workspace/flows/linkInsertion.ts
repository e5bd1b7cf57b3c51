// Where the link editor opens for Ctrl+K in a topic's editor, and the text its commit produces.
import { linkMarkup } from '../../canvas/markup';

export const LINK_EDITOR_WIDTH = 280;
export const LINK_EDITOR_MARGIN = 12;

export interface Box {
  left: number;
  bottom: number;
  width: number;
  height: number;
}

/** Below the selected text, else below the topic's box; kept inside the window horizontally. */
export function linkEditorPosition(
  rangeBox: Box | null,
  nodeBox: Box | null,
  innerWidth: number,
): { left: number; top: number } {
  const emptyRange = !rangeBox || (rangeBox.width === 0 && rangeBox.height === 0);
  let pos = emptyRange ? { left: 0, top: 0 } : { left: rangeBox.left, top: rangeBox.bottom + 6 };
  if (pos.left === 0 && pos.top === 0 && nodeBox) pos = { left: nodeBox.left, top: nodeBox.bottom + 6 };
  let left = pos.left;
  if (left + LINK_EDITOR_WIDTH > innerWidth - LINK_EDITOR_MARGIN)
    left = innerWidth - LINK_EDITOR_WIDTH - LINK_EDITOR_MARGIN;
  if (left < LINK_EDITOR_MARGIN) left = LINK_EDITOR_MARGIN;
  return { left, top: pos.top };
}

/**
 * The selection replaced by the link, else the link after one space, else the link alone.
 * indexOf/slice rather than String.replace, whose "$&" patterns would rewrite the URL.
 */
export function textWithLink(current: string, selectedText: string, text: string, url: string): string {
  const link = linkMarkup(text, url);
  const at = selectedText.trim() === '' ? -1 : current.indexOf(selectedText);
  if (at >= 0) return current.slice(0, at) + link + current.slice(at + selectedText.length);
  if (current.trim() !== '') return `${current} ${link}`;
  return link;
}

// What a topic box looks like for its record and state: classes, colours and the text it shows.
import type { MapNode } from '../../model/types';

export interface NodeState {
  isRoot: boolean;
  isSelected: boolean;
  isEditing: boolean;
  isDragOver: boolean;
  isDragging: boolean;
  isSearchHit: boolean;
  isSearchCurrent: boolean;
}

/** `color` is the topic's resolved colour, when it has one. */
export function nodeClassName(node: MapNode, state: NodeState, color: string | undefined): string {
  const classes = ['qv-node'];
  const add = (when: unknown, name: string) => {
    if (when) classes.push(name);
  };
  add(state.isRoot, 'is-root');
  add(state.isSelected, 'is-selected');
  add(state.isEditing, 'is-editing');
  add(state.isDragOver, 'is-drag-over');
  add(state.isDragging, 'is-dragging');
  add(!state.isRoot && color, 'is-colored');
  add(node.collapsed, 'is-collapsed');
  const task = typeof node.task === 'object' && node.task !== null ? node.task : undefined;
  add(task, 'has-task');
  add(task?.done === true, 'is-done');
  add(state.isSearchHit, 'is-search-hit');
  add(state.isSearchCurrent, 'is-search-current');
  add(typeof node.note === 'string' && node.note !== '', 'has-note');
  add(typeof node.image === 'object' && node.image !== null, 'has-image');
  const priority = task?.priority;
  add(typeof priority === 'number' && Number.isFinite(priority), `prio-${priority}`);
  return classes.join(' ');
}

export interface BoxColors {
  backgroundColor: string;
  borderColor: string;
  color: string;
}

/** Roots take the palette's centre fill whatever their own style; other topics their resolved colour. */
export function nodeColors(
  isRoot: boolean,
  centerFill: string,
  color: string | undefined,
): BoxColors | undefined {
  const fill = isRoot ? centerFill : color;
  return fill ? { backgroundColor: fill, borderColor: fill, color: '#ffffff' } : undefined;
}

export type FieldContent = { kind: 'markup' | 'plain'; content: string };

export interface Placeholders {
  root: string;
  other: string;
}

/** Text with a "*" or "[" may carry markup and is rendered; an empty text shows the placeholder unless edited. */
export function fieldContent(
  text: string,
  isEditing: boolean,
  isRoot: boolean,
  placeholders: Placeholders,
): FieldContent & { isPlaceholder: boolean } {
  if (text !== '') {
    const kind = text.includes('*') || text.includes('[') ? 'markup' : 'plain';
    return { kind, content: text, isPlaceholder: false };
  }
  if (isEditing) return { kind: 'plain', content: '', isPlaceholder: false };
  return { kind: 'plain', content: isRoot ? placeholders.root : placeholders.other, isPlaceholder: true };
}

export const MIN_IMAGE_WIDTH = 80;
export const MAX_IMAGE_WIDTH = 500;
export const DEFAULT_IMAGE_WIDTH = 200;

export function displayedImageWidth(node: MapNode): number {
  const width = node.image?.displayWidth;
  return typeof width === 'number' && Number.isFinite(width) && width > 0 ? width : DEFAULT_IMAGE_WIDTH;
}

/** Pointer travel is in screen pixels; the image width is in layout pixels. */
export function resizedImageWidth(startWidth: number, pointerDx: number, scale: number): number {
  const s = Number.isFinite(scale) && scale > 0 ? scale : 1;
  const width = Math.max(MIN_IMAGE_WIDTH, Math.min(MAX_IMAGE_WIDTH, startWidth + pointerDx / s));
  return Math.floor(width + 0.5);
}

import { IMAGE_MAX_WIDTH, IMAGE_MIN_WIDTH } from '../../model';
import type { MessageKey } from '../../i18n';
import type { NodeStyle, NodeTask } from '../../model/types';

/** The width an image is shown at while it has none of its own. */
export const DEFAULT_IMAGE_WIDTH = 200;

/** What the width field stores for its content: 200 when empty, 0 or not a number, else held to 80..500. */
export function imageWidthFromInput(raw: string): number {
  const value = Number(raw);
  if (raw.trim() === '' || !Number.isFinite(value) || value === 0) return DEFAULT_IMAGE_WIDTH;
  return Math.min(IMAGE_MAX_WIDTH, Math.max(IMAGE_MIN_WIDTH, value));
}

export function hasOwnColor(style: NodeStyle | undefined): boolean {
  if (typeof style !== 'object' || style === null) return false;
  return typeof style.paletteIndex === 'number' || (typeof style.fill === 'string' && style.fill !== '');
}

export function taskLabelKey(task: NodeTask | undefined): MessageKey {
  if (typeof task !== 'object' || task === null) return 'inspector.markTask';
  return task.done === true ? 'inspector.taskDone' : 'inspector.taskTodo';
}

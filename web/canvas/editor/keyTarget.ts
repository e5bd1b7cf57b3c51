/**
 * How the key table sees the element a key was typed into:
 * "editable" for content-editing elements, "input" for INPUT and TEXTAREA, "other" for the rest
 * (a focused button or select list is no field).
 */
export type KeyTargetKind = 'editable' | 'input' | 'other';

interface ElementLike {
  isContentEditable?: unknown;
  tagName?: unknown;
}

export function classifyKeyTarget(target: EventTarget | null | undefined): KeyTargetKind {
  if (target === null || target === undefined || typeof target !== 'object') return 'other';
  const el = target as ElementLike;
  if (el.isContentEditable === true) return 'editable';
  const tag = typeof el.tagName === 'string' ? el.tagName.toUpperCase() : '';
  return tag === 'INPUT' || tag === 'TEXTAREA' ? 'input' : 'other';
}

export function isFieldKind(kind: KeyTargetKind): boolean {
  return kind !== 'other';
}

/** True for targets where keys produce text: editable content, inputs and text areas. */
export function isEditableTarget(target: EventTarget | null | undefined): boolean {
  return isFieldKind(classifyKeyTarget(target));
}

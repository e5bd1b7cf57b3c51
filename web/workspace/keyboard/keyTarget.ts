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

export function classifyKeyTarget(target: EventTarget | null): KeyTargetKind {
  if (target === null || typeof target !== 'object') return 'other';
  const el = target as ElementLike;
  if (el.isContentEditable === true) return 'editable';
  const tag = typeof el.tagName === 'string' ? el.tagName.toUpperCase() : '';
  return tag === 'INPUT' || tag === 'TEXTAREA' ? 'input' : 'other';
}

export function isFieldKind(kind: KeyTargetKind): boolean {
  return kind !== 'other';
}

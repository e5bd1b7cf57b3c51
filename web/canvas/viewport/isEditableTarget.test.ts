// @vitest-environment happy-dom
import { describe, expect, it } from 'vitest';
import { isEditableTarget } from './isEditableTarget';

function element(tag: string, editable = false): HTMLElement {
  const el = document.createElement(tag);
  if (editable) el.contentEditable = 'true';
  document.body.append(el);
  return el;
}

describe('isEditableTarget', () => {
  it.each([
    ['an input', () => element('input'), true],
    ['a text area', () => element('textarea'), true],
    ['editable content', () => element('div', true), true],
    ['a button', () => element('button'), false],
    ['a plain element', () => element('div'), false],
    ['the window', () => window, false],
    ['no target', () => null, false],
  ])('%s gives %s', (_name, target, expected) => {
    expect(isEditableTarget(target())).toBe(expected);
  });
});

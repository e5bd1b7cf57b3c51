// @vitest-environment happy-dom
import { describe, expect, it } from 'vitest';
import { classifyKeyTarget, isEditableTarget } from './keyTarget';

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

describe('classifyKeyTarget', () => {
  it('tells fields from other elements', () => {
    const editable = document.createElement('div');
    editable.contentEditable = 'true';
    document.body.append(editable);
    const cases: Array<[EventTarget | null, string]> = [
      [document.createElement('input'), 'input'],
      [Object.assign(document.createElement('input'), { type: 'checkbox' }), 'input'],
      [document.createElement('textarea'), 'input'],
      [editable, 'editable'],
      [document.createElement('button'), 'other'],
      [document.createElement('select'), 'other'],
      [document.body, 'other'],
      [window, 'other'],
      [null, 'other'],
    ];
    for (const [target, kind] of cases) expect(classifyKeyTarget(target)).toBe(kind);
    editable.remove();
  });
});

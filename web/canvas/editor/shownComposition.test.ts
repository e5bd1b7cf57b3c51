// @vitest-environment happy-dom
import { describe, expect, it } from 'vitest';
import { droppedComposition, isComposingIn, shownContent } from './shownComposition';

// The events a web view sends while an input method composes "世界" after "ab" in a field.
function compose(field: HTMLTextAreaElement) {
  field.value = 'ab';
  field.dispatchEvent(new CompositionEvent('compositionstart', { bubbles: true, data: '' }));
  for (const step of ['三', '世界']) {
    field.dispatchEvent(new CompositionEvent('compositionupdate', { bubbles: true, data: step }));
    field.value = `ab${step}`;
    field.dispatchEvent(
      new InputEvent('input', { bubbles: true, inputType: 'insertCompositionText', isComposing: true }),
    );
  }
}

function end(field: HTMLTextAreaElement, data: string) {
  field.value = `ab${data}`;
  field.dispatchEvent(
    new InputEvent('input', { bubbles: true, inputType: 'deleteCompositionText', isComposing: true }),
  );
  field.dispatchEvent(new CompositionEvent('compositionend', { bubbles: true, data }));
}

const key = (field: HTMLElement, type: string) =>
  field.dispatchEvent(new KeyboardEvent(type, { bubbles: true, key: 'Escape' }));
const typed = (field: HTMLElement) =>
  field.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertText' }));

describe('what a field shows of its composition', () => {
  it.each([
    ['dropped without a key (a press)', (_f: HTMLTextAreaElement) => {}, 'ab世界'],
    ['cancelled by a key, whose release follows the end', (f: HTMLTextAreaElement) => key(f, 'keyup'), 'ab'],
    ['dropped, then typed on', (f: HTMLTextAreaElement) => typed(f), 'ab'],
  ])('a composition %s', (_name, after, shown) => {
    const field = document.createElement('textarea');
    document.body.append(field);
    compose(field);
    expect(isComposingIn(field)).toBe(true);
    expect(shownContent(field)).toBe('ab世界');
    end(field, '');
    after(field);
    expect(isComposingIn(field)).toBe(false);
    expect(shownContent(field)).toBe(shown);
  });

  it('keeps nothing of a committed composition, which the field holds itself', () => {
    const field = document.createElement('textarea');
    document.body.append(field);
    compose(field);
    end(field, '世界');
    expect(droppedComposition(field)).toBeNull();
    expect(shownContent(field)).toBe('ab世界');
  });
});

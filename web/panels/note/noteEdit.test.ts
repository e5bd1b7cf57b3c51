import { describe, expect, it } from 'vitest';
import { firstCodePoints, noteToSave } from './noteEdit';

describe('saving a note', () => {
  it.each([
    { typed: 'same', stored: 'same', save: null }, // unchanged: no write, no undo step
    { typed: '', stored: undefined, save: null },
    { typed: '   ', stored: undefined, save: null },
    { typed: '   ', stored: 'old', save: { note: null } }, // blanks remove the note
    { typed: '', stored: 'old', save: { note: null } },
    { typed: '  padded  ', stored: 'old', save: { note: '  padded  ' } }, // written as typed
    { typed: 'new', stored: undefined, save: { note: 'new' } },
  ])('$typed over $stored', ({ typed, stored, save }) => {
    expect(noteToSave(typed, stored)).toEqual(save);
  });
});

describe('the popover title', () => {
  it.each([
    ['short', 5, 'short'],
    ['abcdefghijklmnopqrstuvwxyz', 24, 'abcdefghijklmnopqrstuvwx'],
    ['😀😃😄', 2, '😀😃'],
  ])('%s cut to %s', (text, count, cut) => {
    expect(firstCodePoints(text, count)).toBe(cut);
  });
});

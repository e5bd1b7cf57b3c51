import { describe, expect, it } from 'vitest';
import { keyName } from './keyName';

describe('keyName', () => {
  it.each([
    ['Tab', 'Tab', 'Tab'],
    ['Unidentified', 'Tab', 'Tab'],
    ['Unidentified', 'F13', 'Unidentified'],
    ['a', 'KeyA', 'a'],
    ['Enter', 'NumpadEnter', 'Enter'],
  ])('a key %s with the code %s is %s', (key, code, name) => {
    expect(keyName({ key, code })).toBe(name);
  });
});

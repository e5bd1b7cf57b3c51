import { describe, expect, it } from 'vitest';
import { encodeUtf8, utf8Length } from './utf8';

describe('UTF-8 of a text', () => {
  it.each([
    ['', 'empty'],
    ['plain ascii {"a":1}', 'ASCII'],
    ['é and ß', 'two-byte'],
    ['计划 and €', 'three-byte'],
    ['🌱 and 🧭🔥', 'pairs'],
    ['\ud83c alone, \udf31 alone, end \ud83c', 'lone surrogates'],
    ['\u007f\u0080\u07ff\u0800\uffff', 'the edges of each width'],
  ])('of %j (%s) is what the encoder gives', (text) => {
    const expected = new TextEncoder().encode(text);
    expect(utf8Length(text)).toBe(expected.length);
    expect(encodeUtf8(text)).toEqual(expected);
  });
});

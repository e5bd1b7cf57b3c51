import { describe, expect, it } from 'vitest';
import { addressOf, fieldWithOwnAddress, linkToInsert } from './linkCommit';

describe('committing a link', () => {
  it.each([
    {
      text: 'label',
      initial: 'beta',
      url: ' https://a.test ',
      link: { text: 'label', url: 'https://a.test' },
    },
    { text: '', initial: 'beta', url: 'https://a.test', link: { text: 'beta', url: 'https://a.test' } },
    { text: '', initial: '', url: 'https://a.test', link: { text: 'https://a.test', url: 'https://a.test' } },
    { text: '   ', initial: ' beta ', url: 'https://a.test', link: { text: 'beta', url: 'https://a.test' } }, // blanks fall through
    {
      text: '   ',
      initial: '  ',
      url: ' https://a.test',
      link: { text: 'https://a.test', url: 'https://a.test' },
    },
    { text: 'x', initial: '', url: 'https://', link: null },
    { text: 'x', initial: '', url: ' http:// ', link: null },
    { text: 'x', initial: '', url: '   ', link: null },
    { text: 'x', initial: '', url: 'docs/a.md', link: { text: 'x', url: 'docs/a.md' } },
  ])('text "$text", selected "$initial", url "$url"', ({ text, initial, url, link }) => {
    expect(linkToInsert(text, initial, url)).toEqual(link);
  });
});

describe('the address of the URL field', () => {
  it.each([
    ['https://example.org/a', 'https://example.org/a'],
    [' https://https://example.org/a ', 'https://example.org/a'],
    ['https://http://example.org/a', 'http://example.org/a'],
    ['https://mailto:someone@example.org', 'mailto:someone@example.org'],
    ['https://HTTPS://example.org', 'HTTPS://example.org'],
    // A host with its port is no scheme: the start stays.
    ['https://localhost:8080/a', 'https://localhost:8080/a'],
    ['https://example.org:8443', 'https://example.org:8443'],
    ['https://example.org/a:b', 'https://example.org/a:b'],
    ['https://', 'https://'],
    ['http://https://example.org', 'http://https://example.org'],
    ['https://  https://spaces.example/  ', 'https://spaces.example/'],
    ['https://\tmailto:me@example.org', 'mailto:me@example.org'],
    ['https://  example.org/a ', 'https://  example.org/a'],
  ])('%j is %j', (field, address) => {
    expect(addressOf(field)).toBe(address);
  });

  it('gives the link its own address, also as its text', () => {
    expect(linkToInsert('', '', 'https://https://example.org/a')).toEqual({
      text: 'https://example.org/a',
      url: 'https://example.org/a',
    });
    expect(linkToInsert('x', '', 'https://https://')).toEqual(null);
  });
});

describe('the URL field as it is typed or pasted into', () => {
  it.each([
    // The field, the caret, and what the field becomes with its caret, or null when it stays.
    ['https://https:/', 15, { value: 'https:/', caret: 7 }],
    ['https://mailto:m', 16, { value: 'mailto:m', caret: 8 }],
    ['https://  https://spaces.example/  ', 35, { value: 'https://spaces.example/', caret: 23 }],
    ['https://  https://spaces.example/  ', 33, { value: 'https://spaces.example/', caret: 23 }],
    ['https://ftp://a.test/x', 8, { value: 'ftp://a.test/x', caret: 0 }],
    ['https://https://a.test/x', 12, { value: 'https://a.test/x', caret: 4 }],
    // Not yet, or never, an address of its own.
    ['https://https:', 14, null],
    ['https://localhost:', 18, null],
    ['https://localhost:8080', 22, null],
    ['https://localhost:8080/a', 24, null],
    ['https://example.org/a', 21, null],
    ['https://  ', 10, null],
    ['ftp://a.test', 12, null],
  ])('%j with the caret at %i', (field, caret, after) => {
    expect(fieldWithOwnAddress(field, caret)).toEqual(after);
  });

  it('becomes what a commit stores', () => {
    for (const field of ['https://  https://spaces.example/  ', 'https://mailto:me@example.org'])
      expect(fieldWithOwnAddress(field, field.length)?.value).toBe(addressOf(field));
  });
});

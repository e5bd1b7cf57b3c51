import { describe, expect, it } from 'vitest';
import { addressOf, linkToInsert } from './linkCommit';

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

import { describe, expect, it } from 'vitest';
import { linkToInsert } from './linkCommit';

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

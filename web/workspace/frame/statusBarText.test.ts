import { beforeAll, describe, expect, it } from 'vitest';
import { setLocale, t } from '../../i18n';
import { statusBarText } from './statusBarText';

const base = { nodeCount: 43, renderedCount: 43, scale: 1, selectedText: null, selectedCount: 0 };

describe('statusBarText', () => {
  beforeAll(() => setLocale('en'));

  it('counts, rounds the zoom to a whole percent and leaves out an empty selection', () => {
    expect(statusBarText({ ...base, scale: 0.155 }, t)).toEqual({
      nodes: 'Nodes 43',
      rendered: 'Rendered 43',
      zoom: 'Zoom 16%',
      selected: null,
      quoted: null,
    });
  });

  it.each([
    ['a'.repeat(40), `"${'a'.repeat(30)}"`],
    ['short', '"short"'],
    ['😀'.repeat(31), `"${'😀'.repeat(30)}"`],
    ['', null],
  ])('quotes %j as %j', (selectedText, quoted) => {
    expect(statusBarText({ ...base, selectedText, selectedCount: 3 }, t)).toMatchObject({
      selected: 'Selected 3',
      quoted,
    });
  });
});

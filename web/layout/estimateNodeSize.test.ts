import { expect, test } from 'vitest';
import type { MapNode } from '../model/types';
import { estimateNodeSize } from './estimateNodeSize';

function topic(fields: Partial<MapNode>): MapNode {
  return { id: 'n', parentId: 'p', text: '', children: [], meta: { createdAt: 0, updatedAt: 0 }, ...fields };
}

test.each([
  ['an empty text takes the minimum width', {}, false, 70, 36],
  ['a root uses 16 px', { text: 'Plan' }, true, 76, 37.6],
  ['ten Latin characters add up exactly', { text: 'abcdefghij' }, false, 105, 36],
  ['seven characters are rounded up', { text: 'Ship it' }, false, 82, 36],
  ['wide characters count the font size', { text: '学习学习' }, false, 84, 36],
  ['full-width and CJK punctuation are wide', { text: '，。ＡＢ' }, false, 84, 36],
  ['an emoji counts once', { text: '😀😀😀😀😀' }, false, 70, 36],
  ['markup characters count', { text: '**bold**' }, false, 90, 36],
  ['an icon adds the font size and 8', { text: 'Risks', icon: '⚠️' }, false, 92, 36],
  // Text wraps at 250 px in lines of 18.9 px: 308 px of it takes two, 770 px four.
  ['the width stops at 280 as the text wraps', { text: 'x'.repeat(40) }, false, 280, 2 * 18.9 + 16],
  ['a longer text wraps to more lines', { text: 'x'.repeat(100) }, false, 280, 4 * 18.9 + 16],
  ['wide characters wrap sooner', { text: '学'.repeat(40) }, false, 280, 3 * 18.9 + 16],
  [
    'an image is as wide as shown plus 18, beyond 280',
    { image: { src: 'data:', naturalWidth: 640, naturalHeight: 480, displayWidth: 320 } },
    false,
    338,
    282,
  ],
  [
    'an image without a width is shown 200 wide',
    { image: { src: 'data:', naturalWidth: 100, naturalHeight: 50 } },
    true,
    218,
    100 + 6 + 37.6,
  ],
  [
    'an image without a natural size counts as square',
    { image: { src: 'data:', naturalWidth: 0, naturalHeight: 0, displayWidth: 100 } },
    false,
    118,
    142,
  ],
])('%s', (_name, fields, isRoot, width, height) => {
  expect(estimateNodeSize(topic(fields), isRoot)).toEqual({ width, height });
});

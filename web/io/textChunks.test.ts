import { describe, expect, it } from 'vitest';
import { TextChunks } from './textChunks';

describe('TextChunks', () => {
  it.each([0, 1, 2, 511, 512, 513, 1024, 1500])(
    'joins %i lines like a plain join, across batch ends',
    (count) => {
      const lines = Array.from({ length: count }, (_, i) => (i % 7 === 0 ? '' : `line ${i}`));
      const chunks = new TextChunks('\n');
      for (const line of lines) chunks.push(line);
      expect(chunks.join()).toBe(lines.join('\n'));
    },
  );
});

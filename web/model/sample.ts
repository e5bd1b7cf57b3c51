import { t, type MessageKey } from '../i18n';
import { createDocument } from './document';
import { DocumentBuilder } from './documentBuilder';
import type { MapDocument } from './types';

const LEAF_KEYS = [
  'sample.leaves1',
  'sample.leaves2',
  'sample.leaves3',
  'sample.leaves4',
  'sample.leaves5',
] as const satisfies readonly MessageKey[];

const SAMPLE_BRANCHES = [
  { key: 'sample.branch1', icon: '🎯' },
  { key: 'sample.branch2', icon: '⚡' },
  { key: 'sample.branch3', icon: '🎨' },
  { key: 'sample.branch4', icon: '🌱' },
  { key: 'sample.branch5', icon: '🌊' },
  { key: 'sample.branch6', icon: '✨' },
] as const satisfies readonly { key: MessageKey; icon: string }[];

export function sampleWords(): string[] {
  return LEAF_KEYS.flatMap((key) => t(key).split(','));
}

/** The 43-topic sample, written in the language that is current now. */
export function generateSample(): MapDocument {
  const doc = createDocument(t('sample.rootTitle'));
  const words = sampleWords();
  const word = (i: number) => words[i % words.length];
  const builder = new DocumentBuilder(doc);
  SAMPLE_BRANCHES.forEach(({ key, icon }, r) => {
    const branch = builder.add(doc.rootId, {
      text: t(key),
      icon,
      side: r % 2 === 0 ? 'right' : 'left',
      style: { paletteIndex: r % 5 },
    });
    for (let e = 0; e < 3; e += 1) {
      const child = builder.add(branch, { text: word(3 * r + e) });
      if ((r + e) % 2 === 0) {
        for (let i = 0; i < 2; i += 1) builder.add(child, { text: word(5 * r + 2 * e + i + 3) });
      }
    }
  });
  return builder.finish();
}

import { t } from '../i18n';
import { createDocument } from './document';
import { DocumentBuilder } from './documentBuilder';
import { sampleWords } from './sample';
import type { MapDocument } from './types';

export const STRESS_ICONS = ['🌱', '⚡', '🔮', '🌊', '🎯', '🧭', '✨', '🔥'] as const;
const STRESS_BRANCHES = 8;

function fillInto(builder: DocumentBuilder, startId: string, count: number, branch: number, words: string[]) {
  if (count <= 0) return;
  const queue = [startId];
  let head = 0;
  let made = 0;
  while (head < queue.length && made < count) {
    const parent = queue[head];
    head += 1;
    const k = 2 + ((branch + made) % 3);
    for (let c = 0; c < k && made < count; c += 1) {
      queue.push(builder.add(parent, { text: words[(7 * branch + made) % words.length] }));
      made += 1;
    }
  }
}

/** `count` topics below the start topic, level by level, each parent taking 2, 3 or 4 children. */
export function fillBreadthFirst(
  doc: MapDocument,
  startId: string,
  count: number,
  branch: number,
  words: string[],
): MapDocument {
  if (count <= 0) return doc;
  const builder = new DocumentBuilder(doc);
  fillInto(builder, startId, count, branch, words);
  return builder.finish();
}

/** 1 + 8 x max(1, ceil((n - 1) / 8)) topics: a root and eight equal branches. */
export function generateStress(n: number): MapDocument {
  const doc = createDocument(t('sample.stressTitle'));
  const words = sampleWords();
  const builder = new DocumentBuilder(doc);
  builder.setText(doc.rootId, t('sample.stressRoot', { n }));
  const perBranch = Math.ceil((n - 1) / STRESS_BRANCHES);
  for (let b = 0; b < STRESS_BRANCHES; b += 1) {
    const branch = builder.add(doc.rootId, {
      text: t('sample.stressBranch', { i: b + 1 }),
      icon: STRESS_ICONS[b],
      side: b < 4 ? 'right' : 'left',
    });
    fillInto(builder, branch, perBranch - 1, b, words);
  }
  return builder.finish();
}

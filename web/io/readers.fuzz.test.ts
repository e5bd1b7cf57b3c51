// @vitest-environment happy-dom
import fc from 'fast-check';
import { beforeAll, describe, it } from 'vitest';
import { setLocale } from '../i18n';
import {
  markdownReaderProperty,
  opmlReaderProperty,
  xmindArchiveReaderProperty,
  xmindJsonReaderProperty,
  xmindXmlReaderProperty,
} from './testing/readerProperties';

beforeAll(() => setLocale('en'));

// Seeded, so a failure here is the same failure on every machine; the long run is in the benchmarks.
const SEED = 20261215;

describe('every reader gives a document or one of its own messages', () => {
  const runs =
    <T extends [unknown]>(property: fc.IProperty<T>, numRuns: number) =>
    () =>
      fc.assert(property, { seed: SEED, numRuns });
  it.each([
    ['Markdown', runs(markdownReaderProperty(), 3000)],
    ['OPML', runs(opmlReaderProperty(), 2000)],
    ['XMind archive', runs(xmindArchiveReaderProperty(), 2000)],
    ['XMind content.json', runs(xmindJsonReaderProperty(), 1500)],
    ['XMind content.xml', runs(xmindXmlReaderProperty(), 1500)],
  ])('%s', (_name, run) => run(), 120_000);
});

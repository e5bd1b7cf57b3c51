// @vitest-environment happy-dom
import fc from 'fast-check';
import { beforeAll, test } from 'vitest';
import { setLocale } from '../web/i18n';
import {
  markdownReaderProperty,
  opmlReaderProperty,
  xmindArchiveReaderProperty,
  xmindJsonReaderProperty,
  xmindXmlReaderProperty,
} from '../web/io/testing/readerProperties';

// The long run of the readers' property tests: 100,000 cases per format, a fresh seed each run (printed,
// so a failure can be replayed with it). Every outcome must be a document or the reader's own message.
const CASES = 100_000;
const seed = Date.now() % 2 ** 31;

beforeAll(() => {
  setLocale('en');
  console.log(`io fuzz: seed ${seed}, ${CASES} cases per format`);
});

test.each([
  ['Markdown', markdownReaderProperty],
  ['OPML', opmlReaderProperty],
  ['XMind archive', xmindArchiveReaderProperty],
  ['XMind content.json', xmindJsonReaderProperty],
  ['XMind content.xml', xmindXmlReaderProperty],
] as const)('io fuzz: %s reader', (name, property) => {
  const start = performance.now();
  fc.assert(property() as fc.IProperty<[unknown]>, { seed, numRuns: CASES });
  console.log(`io fuzz: ${name}: ${CASES} cases in ${((performance.now() - start) / 1000).toFixed(1)} s`);
});

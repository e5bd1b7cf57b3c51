// Properties every reader must keep on any input: it gives a sound document or fails with one of its own
// messages, never another error. Shared by the unit tests (a few thousand cases) and the long bench run.
import fc from 'fast-check';
import { strToU8, zipSync } from 'fflate';
import { enMessages, type MessageKey } from '../../i18n';
import type { MapDocument } from '../../model/types';
import { exportMarkdown } from '../markdownExport';
import { importMarkdown } from '../markdownImport';
import { exportOpml } from '../opmlExport';
import { importOpml } from '../opmlImport';
import { importXmind } from '../xmindImport';
import { importXmindJson } from '../xmindJson';
import { importXmindXml } from '../xmindXml';
import { expectConsistent } from './outlineTree';

function templatePattern(key: MessageKey): RegExp {
  const parts = enMessages[key].split(/\{[a-z]+\}/);
  const escaped = parts.map((part) => part.replace(/[.*+?^${}()|[\]\\]/g, '\\$&'));
  return new RegExp(`^${escaped.join('[^]*')}$`);
}

/** Whether `message` is one of the readers' messages (English tables). */
export function messageMatcher(keys: readonly MessageKey[]): (message: string) => boolean {
  const patterns = keys.map(templatePattern);
  return (message) => patterns.some((pattern) => pattern.test(message));
}

const OPML_MESSAGES = messageMatcher(['io.opmlParseFailed', 'io.opmlMissingBody', 'io.opmlNoOutline']);
const XMIND_MESSAGES = messageMatcher([
  'io.xmindInvalidZip',
  'io.xmindMissingContent',
  'io.xmindJsonParseFailed',
  'io.xmindNoSheet',
  'io.xmindXmlParseFailed',
  'io.xmindXmlNoSheet',
  'io.xmindXmlNoRoot',
]);

/** Runs a reader: a document must be consistent, a failure must carry one of the reader's messages. */
function outcome(read: () => MapDocument, isOwnMessage: (message: string) => boolean): void {
  let doc: MapDocument;
  try {
    doc = read();
  } catch (reason) {
    if (reason instanceof Error && isOwnMessage(reason.message)) return;
    throw reason;
  }
  expectConsistent(doc);
}

// --- inputs ---

const wordChars = fc.constantFrom(...'ab #*+->[]xX 1.\t\n\r&<>"\'=/🎯⭐️⃣'.split(''));
const smallText = fc.string({ unit: wordChars, maxLength: 40 });
const anyText = fc.string({ unit: 'binary', maxLength: 200 });

/** Small random documents, exported by our own writers and then mutated. */
const documentArb: fc.Arbitrary<MapDocument> = fc
  .array(
    fc.record({
      parent: fc.nat(),
      text: smallText,
      note: fc.option(smallText, { nil: undefined }),
      floating: fc.boolean(),
    }),
    {
      minLength: 1,
      maxLength: 25,
    },
  )
  .map((specs) => {
    const nodes: MapDocument['nodes'] = {};
    specs.forEach((spec, i) => {
      const parent = i === 0 || spec.floating ? null : `n${spec.parent % i}`;
      nodes[`n${i}`] = {
        id: `n${i}`,
        parentId: parent,
        text: spec.text,
        children: [],
        note: spec.note,
        meta: { createdAt: 0, updatedAt: 0 },
      };
      if (parent) nodes[parent].children.push(`n${i}`);
    });
    return {
      version: 1,
      id: 'doc_fuzz',
      title: specs[0].text,
      rootId: 'n0',
      nodes,
      connectors: [],
      layout: { mode: 'map' },
      theme: { preset: 'light' },
      meta: { createdAt: 0, updatedAt: 0, appVersion: '0.1.0' },
    } satisfies MapDocument;
  });

type Mutation = { at: number; cut: number; insert: string };
const mutations = fc.array(
  fc.record({ at: fc.nat(), cut: fc.nat({ max: 8 }), insert: fc.string({ maxLength: 8 }) }),
  {
    maxLength: 6,
  },
);

function mutate(text: string, edits: readonly Mutation[]): string {
  let out = text;
  for (const { at, cut, insert } of edits) {
    const position = out.length === 0 ? 0 : at % (out.length + 1);
    out = out.slice(0, position) + insert + out.slice(position + cut);
  }
  return out;
}

const mutatedText = (writer: (doc: MapDocument) => string) =>
  fc.tuple(documentArb, mutations).map(([doc, edits]) => mutate(writer(doc), edits));

// Kept small enough for a few thousand cases in the unit suite; each is drawn once in twenty cases.
const depth = fc.integer({ min: 100, max: 600 });
const hugeValue = fc.integer({ min: 20_000, max: 200_000 }).map((length) => 'x&'.repeat(length / 2));
const heavy = <T>(arbitrary: fc.Arbitrary<T>) => ({ arbitrary, weight: 1 });
const common = <T>(arbitrary: fc.Arbitrary<T>) => ({ arbitrary, weight: 6 });

// --- Markdown ---

const deepMarkdown = depth.map((d) =>
  Array.from({ length: d }, (_, i) => `${' '.repeat(2 * i)}- t${i}`).join('\n'),
);
const markdownInputs = fc.oneof(
  common(anyText),
  common(fc.string({ unit: wordChars, maxLength: 300 })),
  common(mutatedText(exportMarkdown)),
  heavy(deepMarkdown),
  heavy(hugeValue.map((v) => `# ${v}\n> ${v}`)),
);

export const markdownReaderProperty = () =>
  fc.property(markdownInputs, (text) =>
    outcome(
      () => importMarkdown(text),
      () => false,
    ),
  );

// --- OPML ---

const deepOpml = depth.map(
  (d) => `<opml><body>${'<outline text="t">'.repeat(d)}${'</outline>'.repeat(d)}</body></opml>`,
);
const opmlInputs = fc.oneof(
  common(anyText),
  common(mutatedText(exportOpml)),
  heavy(deepOpml),
  heavy(hugeValue.map((v) => `<opml><body><outline text="${v}" _note="${v}"/></body></opml>`)),
);

export const opmlReaderProperty = () =>
  fc.property(opmlInputs, (text) => outcome(() => importOpml(text), OPML_MESSAGES));

// --- XMind ---

const jsonTopic: fc.Arbitrary<unknown> = fc.letrec((tie) => ({
  topic: fc.oneof(
    { depthSize: 'small' },
    fc.record(
      {
        title: fc.oneof(fc.string(), fc.integer(), fc.constant(null)),
        notes: fc.oneof(
          fc.record({ plain: fc.record({ content: fc.oneof(fc.string(), fc.boolean()) }) }),
          fc.string(),
        ),
        children: fc.record(
          {
            attached: fc.oneof(fc.array(tie('topic'), { maxLength: 3 }), fc.string()),
            detached: fc.array(tie('topic'), { maxLength: 2 }),
          },
          { requiredKeys: [] },
        ),
      },
      { requiredKeys: [] },
    ),
    fc.anything(),
  ),
})).topic;
const workbookJson = fc
  .oneof(
    fc.array(fc.record({ title: fc.anything(), rootTopic: jsonTopic }, { requiredKeys: [] }), {
      maxLength: 3,
    }),
    fc.record({ rootTopic: jsonTopic }),
    fc.anything(),
  )
  .map((value) => JSON.stringify(value) ?? 'undefined');
const deepJson = depth.map(
  (d) => `{"rootTopic":${'{"children":{"attached":['.repeat(d)}{}${']}}'.repeat(d)}}`,
);
const jsonInputs = fc.oneof(
  anyText,
  workbookJson,
  fc.tuple(workbookJson, mutations).map(([t, m]) => mutate(t, m)),
  deepJson,
);

const xmlTopic = (title: string, inner = '') =>
  `<topic><title>${title}</title><children><topics type="attached">${inner}</topics></children></topic>`;
const workbookXml = fc
  .array(
    fc.tuple(
      fc.string({ unit: fc.constantFrom('a', ' ', '&amp;', '<b/>'), maxLength: 6 }),
      fc.nat({ max: 3 }),
    ),
    { maxLength: 6 },
  )
  .map(
    (titles) =>
      `<xmap-content><sheet>${titles.reduceRight((inner, [title]) => xmlTopic(title, inner), '')}<title>S</title></sheet></xmap-content>`,
  );
const deepXml = depth.map(
  (d) =>
    `<xmap-content><sheet>${xmlTopic('t').replace('</topics>', '').repeat(d)}${'</topics></children></topic>'.repeat(d)}</sheet></xmap-content>`,
);
const xmlInputs = fc.oneof(
  anyText,
  workbookXml,
  fc.tuple(workbookXml, mutations).map(([t, m]) => mutate(t, m)),
  deepXml,
  hugeValue.map((v) => `<sheet><topic><title>${v}</title></topic></sheet>`),
);

export const xmindJsonReaderProperty = () =>
  fc.property(jsonInputs, (text) => outcome(() => importXmindJson(text), XMIND_MESSAGES));
export const xmindXmlReaderProperty = () =>
  fc.property(xmlInputs, (text) => outcome(() => importXmindXml(text), XMIND_MESSAGES));

const archiveOf = (entries: Record<string, string>) =>
  zipSync(Object.fromEntries(Object.entries(entries).map(([name, text]) => [name, strToU8(text)])));
const validArchive = fc.oneof(
  workbookJson.map((json) => archiveOf({ 'content.json': json, 'metadata.json': '{}' })),
  workbookXml.map((xml) => archiveOf({ 'content.xml': xml })),
  fc
    .dictionary(fc.string({ minLength: 1, maxLength: 12 }), fc.string({ maxLength: 20 }), { maxKeys: 8 })
    .map(archiveOf),
);
const byteEdits = fc.array(fc.record({ at: fc.nat(), value: fc.integer({ min: 0, max: 255 }) }), {
  minLength: 1,
  maxLength: 8,
});
const archiveInputs = fc.oneof(
  fc.uint8Array({ maxLength: 400 }),
  validArchive,
  fc.tuple(validArchive, byteEdits).map(([bytes, edits]) => {
    const out = bytes.slice();
    for (const { at, value } of edits) out[at % out.length] = value;
    return out;
  }),
  fc.tuple(validArchive, fc.nat()).map(([bytes, cut]) => bytes.slice(0, cut % bytes.length)),
);

export const xmindArchiveReaderProperty = () =>
  fc.property(archiveInputs, (bytes) => outcome(() => importXmind(bytes), XMIND_MESSAGES));

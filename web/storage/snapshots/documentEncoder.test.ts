import { afterEach, describe, expect, it, vi } from 'vitest';
import { serializeDocument } from '../../model/documentJson';
import { docFrom } from '../../model/testing/fixtures';
import type { MapDocument } from '../../model/types';
import { answerRequest, runEncodeJob, type EncodeReplies, type EncodeRequest } from './documentEncoding';
import { compactJson, createDocumentEncoder, type EncoderWorker } from './documentEncoder';
import { decodeSnapshotPayload, encodeSnapshotPayload } from './snapshotPayload';

const SAVED_AT = 1_718_452_800_123;

/** Numbers, escapes, lone surrogates, integer-like keys and text in three scripts: what a reading could change. */
const doc: MapDocument = {
  ...docFrom({ root: ['计划', 'b'] }, { b: { note: 'émoji 🌱 "quoted"\n\\ \ud83c alone' } }),
  id: 'doc_enc',
  title: '',
  meta: {
    createdAt: 1e21,
    updatedAt: -0,
    10: 'ten',
    2: 'two',
    ratio: 0.1 + 0.2,
  } as unknown as MapDocument['meta'],
};

afterEach(() => vi.restoreAllMocks());

describe('encoding from the compact JSON', () => {
  it('makes the very snapshot bytes the document itself gives, and reads back as the document', () => {
    const result = runEncodeJob({ kind: 'snapshot', json: JSON.stringify(doc), savedAt: SAVED_AT });
    expect(result).toEqual(encodeSnapshotPayload(doc, SAVED_AT));
    expect(serializeDocument(decodeSnapshotPayload((result as { payload: string }).payload))).toBe(
      serializeDocument(doc),
    );
  });

  it.each([
    ['fits', Number.MAX_SAFE_INTEGER, true],
    ['is one byte too large', new TextEncoder().encode(serializeDocument(doc)).length - 1, false],
  ])('gives the file text and its UTF-8 size; the text only when it %s', (_name, maxBytes, kept) => {
    const text = serializeDocument(doc);
    const copy = runEncodeJob({ kind: 'copy', json: JSON.stringify(doc), maxBytes });
    expect(copy).toEqual(
      kept ? { size: new TextEncoder().encode(text).length, content: text } : { size: maxBytes + 1 },
    );
  });

  it('keeps the compact text of one document until the task ends', async () => {
    const stringify = vi.spyOn(JSON, 'stringify');
    expect(compactJson(doc)).toBe(compactJson(doc));
    expect(stringify).toHaveBeenCalledTimes(1);
    await Promise.resolve();
    compactJson(doc);
    expect(stringify).toHaveBeenCalledTimes(2);
  });
});

/** A worker that takes jobs and then fails to load, as one refused by the page's policy does. */
function failingWorker() {
  const errors: ((event: Event) => void)[] = [];
  const posted: EncodeRequest[] = [];
  const worker: EncoderWorker = {
    postMessage: (message) => void posted.push(message),
    addEventListener: (type: 'message' | 'error', listener: (event: never) => void) => {
      if (type === 'error') errors.push(listener as (event: Event) => void);
    },
    terminate: vi.fn(),
  };
  const fail = () => errors.forEach((listener) => listener(new Event('error', { cancelable: true })));
  return { worker, posted, fail };
}

describe('the document encoder', () => {
  const json = JSON.stringify(doc);
  const expected = encodeSnapshotPayload(doc, SAVED_AT);

  it.each([
    ['no worker can be made here', () => null],
    [
      'the page refuses the worker',
      () => {
        throw new Error('refused by the policy');
      },
    ],
  ])('encodes in the page when %s', async (_name, startWorker) => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const encoder = createDocumentEncoder(startWorker);
    await expect(encoder.snapshotPayload(json, SAVED_AT)).resolves.toEqual(expected);
  });

  it('does in the page the jobs a failed worker was given, and no longer posts to it', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const { worker, posted, fail } = failingWorker();
    const encoder = createDocumentEncoder(() => worker);
    const first = encoder.snapshotPayload(json, SAVED_AT);
    const second = encoder.fileCopy(json, 0);
    await Promise.resolve();
    expect(posted.map((request) => request.jobs.map(({ task }) => task.kind))).toEqual([
      ['snapshot', 'copy'],
    ]);
    fail();
    await expect(first).resolves.toEqual(expected);
    await expect(second).resolves.toEqual({ size: new TextEncoder().encode(serializeDocument(doc)).length });
    await encoder.snapshotPayload(json, SAVED_AT);
    expect(posted).toHaveLength(1);
    expect(worker.terminate).toHaveBeenCalled();
    expect(warn).toHaveBeenCalledWith('[snapshots] encoding in the page: the worker failed');
  });

  it('passes on the worker answers, a failure as an error', async () => {
    let answer: (event: MessageEvent<EncodeReplies>) => void = () => {};
    const worker: EncoderWorker = {
      postMessage: ({ jobs }) =>
        queueMicrotask(() =>
          answer(
            new MessageEvent('message', {
              data: { replies: jobs.map(({ id }) => ({ id, ok: false as const, error: 'too big' })) },
            }),
          ),
        ),
      addEventListener: (type: 'message' | 'error', listener: (event: never) => void) => {
        if (type === 'message') answer = listener as typeof answer;
      },
      terminate: () => {},
    };
    await expect(createDocumentEncoder(() => worker).snapshotPayload(json, SAVED_AT)).rejects.toThrow(
      'too big',
    );
  });
});

/** A worker that answers as the real one does, in the page, keeping what it was sent. */
function answeringWorker() {
  const posted: EncodeRequest[] = [];
  let answer: (event: MessageEvent<EncodeReplies>) => void = () => {};
  const worker: EncoderWorker = {
    postMessage: (message) => {
      posted.push(message);
      const data = answerRequest(message.json, message.jobs);
      queueMicrotask(() => answer(new MessageEvent('message', { data })));
    },
    addEventListener: (type: 'message' | 'error', listener: (event: never) => void) => {
      if (type === 'message') answer = listener as typeof answer;
    },
    terminate: () => {},
  };
  return { worker, posted };
}

describe('a save handed to the worker', () => {
  it('sends the recent copy and the snapshot of one text in one message, the text once', async () => {
    const { worker, posted } = answeringWorker();
    const encoder = createDocumentEncoder(() => worker);
    const text = compactJson(doc);
    const other = JSON.stringify({ ...doc, title: 'other' });
    const results = Promise.all([
      encoder.fileCopy(text, Number.MAX_SAFE_INTEGER),
      encoder.snapshotPayload(text, SAVED_AT),
      encoder.snapshotPayload(other, SAVED_AT),
    ]);
    expect(posted).toHaveLength(0);
    const [copy, payload, otherPayload] = await results;
    expect(posted.map(({ json, jobs }) => [json, jobs.map(({ task }) => task.kind)])).toEqual([
      [text, ['copy', 'snapshot']],
      [other, ['snapshot']],
    ]);
    expect(copy).toEqual(runEncodeJob({ kind: 'copy', json: text, maxBytes: Number.MAX_SAFE_INTEGER }));
    expect(payload).toEqual(encodeSnapshotPayload(doc, SAVED_AT));
    expect(otherPayload).toEqual(runEncodeJob({ kind: 'snapshot', json: other, savedAt: SAVED_AT }));
  });

  it('answers every job of a text that does not read as JSON with the error', () => {
    const jobs = [
      { id: 1, task: { kind: 'copy' as const, maxBytes: 10 } },
      { id: 2, task: { kind: 'snapshot' as const, savedAt: SAVED_AT } },
    ];
    const { replies } = answerRequest('{"id":', jobs);
    expect(replies.map((reply) => [reply.id, reply.ok])).toEqual([
      [1, false],
      [2, false],
    ]);
  });
});

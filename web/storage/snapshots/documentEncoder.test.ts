import { afterEach, describe, expect, it, vi } from 'vitest';
import { serializeDocument } from '../../model/documentJson';
import { docFrom } from '../../model/testing/fixtures';
import type { MapDocument } from '../../model/types';
import { runEncodeJob, type EncodeReply, type EncodeRequest } from './documentEncoding';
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
    expect(posted.map((request) => request.job.kind)).toEqual(['snapshot', 'copy']);
    fail();
    await expect(first).resolves.toEqual(expected);
    await expect(second).resolves.toEqual({ size: new TextEncoder().encode(serializeDocument(doc)).length });
    await encoder.snapshotPayload(json, SAVED_AT);
    expect(posted).toHaveLength(2);
    expect(worker.terminate).toHaveBeenCalled();
    expect(warn).toHaveBeenCalledWith('[snapshots] encoding in the page: the worker failed');
  });

  it('passes on the worker answers, a failure as an error', async () => {
    let answer: (event: MessageEvent<EncodeReply>) => void = () => {};
    const worker: EncoderWorker = {
      postMessage: ({ id }) =>
        queueMicrotask(() =>
          answer(new MessageEvent('message', { data: { id, ok: false, error: 'too big' } })),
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

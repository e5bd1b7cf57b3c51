// The costly half of a snapshot and of a recent-files copy, done from the document's compact JSON so that
// it can run in a worker: the page only makes that text and stores what comes back.
import { utf8Length } from '../local/utf8';
import { encodeSnapshotText, type EncodedPayload } from './snapshotBytes';

/** The document's file text and its UTF-8 size; the text only when it fits the cache. */
export interface FileCopy {
  size: number;
  content?: string;
}

export type EncodeJob =
  { kind: 'snapshot'; json: string; savedAt: number } | { kind: 'copy'; json: string; maxBytes: number };

/** A job as it travels to the worker, and the worker's answer. */
export interface EncodeRequest {
  id: number;
  job: EncodeJob;
}

export type EncodeReply =
  { id: number; ok: true; result: EncodedPayload | FileCopy } | { id: number; ok: false; error: string };

// The file text as `serializeDocument` writes it, without loading the model and its messages into the
// worker. JSON read back prints the same text: the same keys in the same order, the same numbers.
const fileText = (json: string) => JSON.stringify(JSON.parse(json), null, 2);

export function runEncodeJob(job: EncodeJob): EncodedPayload | FileCopy {
  const text = fileText(job.json);
  if (job.kind === 'snapshot') return encodeSnapshotText(text, job.savedAt);
  const size = utf8Length(text);
  return size <= job.maxBytes ? { size, content: text } : { size };
}

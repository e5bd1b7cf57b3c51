// The costly half of a snapshot and of a recent-files copy, done from the document's compact JSON so that
// it can run in a worker: the page only makes that text and stores what comes back.
import { utf8Length } from '../local/utf8';
import { encodeSnapshotText, type EncodedPayload } from './snapshotBytes';

/** The document's file text and its UTF-8 size; the text only when it fits the cache. */
export interface FileCopy {
  size: number;
  content?: string;
}

/** What is made of one document's text. */
export type EncodeTask = { kind: 'snapshot'; savedAt: number } | { kind: 'copy'; maxBytes: number };

export type EncodeJob = EncodeTask & { json: string };

export type EncodeResult = EncodedPayload | FileCopy;

/** The jobs asked for one document's compact JSON in one task, as they travel to the worker: the text once. */
export interface EncodeRequest {
  json: string;
  jobs: { id: number; task: EncodeTask }[];
}

export type EncodeReply =
  { id: number; ok: true; result: EncodeResult } | { id: number; ok: false; error: string };

/** The worker's answer to one request: one reply per job, in the order asked. */
export interface EncodeReplies {
  replies: EncodeReply[];
}

// The file text as `serializeDocument` writes it, without loading the model and its messages into the
// worker. JSON read back prints the same text: the same keys in the same order, the same numbers.
export const fileText = (json: string) => JSON.stringify(JSON.parse(json), null, 2);

export function encodeFileText(text: string, task: EncodeTask): EncodeResult {
  if (task.kind === 'snapshot') return encodeSnapshotText(text, task.savedAt);
  const size = utf8Length(text);
  return size <= task.maxBytes ? { size, content: text } : { size };
}

export function runEncodeJob(job: EncodeJob): EncodeResult {
  return encodeFileText(fileText(job.json), job);
}

const messageOf = (error: unknown) => (error instanceof Error ? error.message : String(error));

/** The replies to a request whose JSON is `json`: the file text is made once for all its jobs. */
export function answerRequest(json: string, jobs: EncodeRequest['jobs']): EncodeReplies {
  let text: string;
  try {
    text = fileText(json);
  } catch (error) {
    return { replies: jobs.map(({ id }) => ({ id, ok: false, error: messageOf(error) })) };
  }
  const replies = jobs.map(({ id, task }): EncodeReply => {
    try {
      return { id, ok: true, result: encodeFileText(text, task) };
    } catch (error) {
      return { id, ok: false, error: messageOf(error) };
    }
  });
  return { replies };
}

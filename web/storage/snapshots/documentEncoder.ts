// Runs the encode jobs in a worker, so that indenting, compressing and base64 cost the page nothing; where no
// worker can be started, or the one started fails, the same jobs run in the page and nothing is lost.
import type { MapDocument } from '../../model/types';
import {
  runEncodeJob,
  type EncodeJob,
  type EncodeReplies,
  type EncodeRequest,
  type EncodeResult,
  type EncodeTask,
  type FileCopy,
} from './documentEncoding';
import type { EncodedPayload } from './snapshotBytes';

export interface EncoderWorker {
  postMessage(message: EncodeRequest): void;
  addEventListener(type: 'message', listener: (event: MessageEvent<EncodeReplies>) => void): void;
  addEventListener(type: 'error', listener: (event: Event) => void): void;
  terminate(): void;
}

export interface DocumentEncoder {
  /** The snapshot payload of the document whose compact JSON this is. */
  snapshotPayload(json: string, savedAt: number): Promise<EncodedPayload>;
  /** The document's file text when it has at most `maxBytes` UTF-8 bytes, and its size. */
  fileCopy(json: string, maxBytes: number): Promise<FileCopy>;
}

function startPageWorker(): EncoderWorker | null {
  if (typeof Worker === 'undefined') return null;
  return new Worker(new URL('./documentEncoding.worker.ts', import.meta.url), { type: 'module' });
}

interface Pending {
  job: EncodeJob;
  resolve(result: EncodeResult): void;
  reject(reason: unknown): void;
}

/** `startWorker` gives null, or throws, where the page cannot run a worker. */
export function createDocumentEncoder(
  startWorker: () => EncoderWorker | null = startPageWorker,
): DocumentEncoder {
  // undefined until the first job: a page that never takes a snapshot starts no worker.
  let worker: EncoderWorker | null | undefined;
  const pending = new Map<number, Pending>();
  // Jobs asked in the current task, sent when it ends: a save asks for a recent copy and a snapshot of one
  // text, which then crosses to the worker once, in one message.
  let asked: Pending[] = [];
  let nextId = 0;

  const inPage = (entry: Pending) => {
    try {
      entry.resolve(runEncodeJob(entry.job));
    } catch (error) {
      entry.reject(error);
    }
  };

  // A script that cannot load or a worker that dies: what it was given is done here instead.
  const fallBack = () => {
    worker?.terminate();
    worker = null;
    const left = [...pending.values()];
    pending.clear();
    left.forEach(inPage);
  };

  const workerOrNull = (): EncoderWorker | null => {
    if (worker !== undefined) return worker;
    try {
      worker = startWorker();
    } catch (error) {
      console.warn('[snapshots] encoding in the page: no worker', error);
      worker = null;
    }
    worker?.addEventListener('message', ({ data }) => {
      for (const reply of data.replies) {
        const entry = pending.get(reply.id);
        if (!entry) continue;
        pending.delete(reply.id);
        if (reply.ok) entry.resolve(reply.result);
        else entry.reject(new Error(reply.error));
      }
    });
    worker?.addEventListener('error', (event) => {
      event.preventDefault();
      console.warn('[snapshots] encoding in the page: the worker failed');
      fallBack();
    });
    return worker;
  };

  const post = (target: EncoderWorker, entries: Pending[]) => {
    const jobs = entries.map((entry) => ({ id: ++nextId, task: taskOf(entry.job) }));
    jobs.forEach(({ id }, i) => pending.set(id, entries[i]));
    try {
      target.postMessage({ json: entries[0].job.json, jobs });
    } catch (error) {
      for (const { id } of jobs) pending.delete(id);
      entries.forEach((entry) => entry.reject(error));
    }
  };

  const send = () => {
    const entries = asked;
    asked = [];
    const target = workerOrNull();
    if (!target) return entries.forEach(inPage);
    // One message per text, in the order first asked.
    const groups: Pending[][] = [];
    for (const entry of entries) {
      const same = groups.find((group) => group[0].job.json === entry.job.json);
      if (same) same.push(entry);
      else groups.push([entry]);
    }
    for (const group of groups) post(target, group);
  };

  const run = (job: EncodeJob) =>
    new Promise<EncodeResult>((resolve, reject) => {
      if (asked.length === 0) queueMicrotask(send);
      asked.push({ job, resolve, reject });
    });

  return {
    snapshotPayload: (json, savedAt) => run({ kind: 'snapshot', json, savedAt }) as Promise<EncodedPayload>,
    fileCopy: (json, maxBytes) => run({ kind: 'copy', json, maxBytes }) as Promise<FileCopy>,
  };
}

function taskOf(job: EncodeJob): EncodeTask {
  return job.kind === 'snapshot'
    ? { kind: 'snapshot', savedAt: job.savedAt }
    : { kind: 'copy', maxBytes: job.maxBytes };
}

/** The page's encoder, shared by the snapshots and the recent-files list. */
export const documentEncoder: DocumentEncoder = createDocumentEncoder();

let last: { doc: MapDocument; json: string } | null = null;

/**
 * The document's compact JSON, the one part of a snapshot or a recent copy made in the page. A save or an
 * open records one document twice in a row, so the text is kept until the current task ends.
 */
export function compactJson(doc: MapDocument): string {
  if (last?.doc === doc) return last.json;
  const json = JSON.stringify(doc);
  if (last === null) queueMicrotask(() => (last = null));
  last = { doc, json };
  return json;
}

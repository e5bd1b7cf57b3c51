// Makes copies in a few workers side by side, so a map of photos opened at once has its copies in a fraction
// of the time one page thread takes, and the page never decodes an original for them. A picture a worker
// cannot take, or a worker that cannot start or dies, has its copies made in the page instead.
import type { CopyReply, CopyRequest } from './copyInWorker';
import { workerCanCopy } from './copyInWorker';
import type { MakeCopy } from './pictureCopies';

export interface CopyWorker {
  postMessage(message: CopyRequest): void;
  addEventListener(type: 'message', listener: (event: MessageEvent<CopyReply>) => void): void;
  addEventListener(type: 'error', listener: (event: Event) => void): void;
  terminate(): void;
}

interface Job {
  request: CopyRequest;
  signal: AbortSignal;
  resolve(url: string): void;
  reject(error: unknown): void;
}

interface Slot {
  worker: CopyWorker;
  job: Job | null;
}

/** Workers left without work this long are ended, with what their heaps hold; the next copy starts them again. */
export const IDLE_WORKER_MS = 0;

function startPageWorker(): CopyWorker | null {
  if (typeof Worker === 'undefined' || typeof OffscreenCanvas !== 'function') return null;
  return new Worker(new URL('./pictureCopies.worker.ts', import.meta.url), { type: 'module' });
}

function poolSize(): number {
  const cores = typeof navigator === 'undefined' ? 2 : navigator.hardwareConcurrency || 2;
  return Math.max(1, Math.min(4, cores - 1));
}

export function createWorkerCopyMaker(
  inPage: MakeCopy,
  startWorker: () => CopyWorker | null = startPageWorker,
  size: number = poolSize(),
  idleMs: number = IDLE_WORKER_MS,
): MakeCopy {
  const queue: Job[] = [];
  const slots: Slot[] = [];
  let broken = false;
  let nextId = 0;
  let idleTimer: ReturnType<typeof setTimeout> | null = null;

  const toPage = (job: Job) => {
    inPage(job.request.src, job.request.width, job.signal).then(job.resolve, job.reject);
  };

  const endAll = () => {
    idleTimer = null;
    for (const slot of slots.splice(0)) slot.worker.terminate();
  };

  const fail = (slot: Slot) => {
    broken = true;
    slot.worker.terminate();
    slots.splice(slots.indexOf(slot), 1);
    if (slot.job) toPage(slot.job);
    for (const job of queue.splice(0)) toPage(job);
  };

  const start = (): Slot | null => {
    let worker: CopyWorker | null = null;
    try {
      worker = startWorker();
    } catch (error) {
      console.warn('[pictures] copies made in the page: no worker', error);
    }
    if (!worker) {
      broken = true;
      return null;
    }
    const slot: Slot = { worker, job: null };
    worker.addEventListener('message', ({ data }) => {
      const job = slot.job;
      if (!job || job.request.id !== data.id) return;
      slot.job = null;
      // A picture this worker could not copy may still be copied by the page, as it was before workers.
      if ('url' in data) job.resolve(data.url);
      else toPage(job);
      pump();
    });
    worker.addEventListener('error', () => fail(slot));
    slots.push(slot);
    return slot;
  };

  const pump = () => {
    if (idleTimer !== null) clearTimeout(idleTimer);
    idleTimer = null;
    while (queue.length > 0 && !broken) {
      const job = queue.shift() as Job;
      if (job.signal.aborted) {
        job.reject(job.signal.reason);
        continue;
      }
      const slot = slots.find((s) => s.job === null) ?? (slots.length < size ? start() : null);
      if (!slot) {
        queue.unshift(job);
        break;
      }
      slot.job = job;
      slot.worker.postMessage(job.request);
    }
    if (broken) for (const job of queue.splice(0)) toPage(job);
    if (slots.length > 0 && slots.every((s) => s.job === null)) idleTimer = setTimeout(endAll, idleMs);
  };

  return (src, width, signal) => {
    if (broken || !workerCanCopy(src)) return inPage(src, width, signal);
    return new Promise<string>((resolve, reject) => {
      queue.push({ request: { id: nextId++, src, width }, signal, resolve, reject });
      pump();
    });
  };
}

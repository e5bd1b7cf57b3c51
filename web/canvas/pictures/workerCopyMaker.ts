// Makes copies in a few workers side by side, so a map of photos opened at once has its copies in a fraction
// of the time one page thread takes, and the page never decodes an original for them. Each copy asked for is
// handed to a worker at once, the least loaded, so the workers go on while the page is busy drawing. A picture
// a worker cannot take, or a worker that cannot start or dies, has its copies made in the page instead.
import type { CopyReply, CopyRequest, CopyWorkerReady } from './copyInWorker';
import { workerCanCopy } from './copyInWorker';
import type { MakeCopy } from './pictureCopies';

export interface CopyWorker {
  postMessage(message: CopyRequest): void;
  addEventListener(
    type: 'message',
    listener: (event: MessageEvent<CopyReply | CopyWorkerReady>) => void,
  ): void;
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
  /** Settles once the worker's script runs, or it failed. */
  ready: Promise<void>;
  /** Handed to the worker and not answered yet, by request id. */
  jobs: Map<number, Job>;
}

/** Workers left without work this long are ended, with what their heaps hold; the next copy starts them again. */
export const IDLE_WORKER_MS = 0;

function startPageWorker(): CopyWorker | null {
  if (typeof Worker === 'undefined' || typeof OffscreenCanvas !== 'function') return null;
  return new Worker(new URL('./pictureCopies.worker.ts', import.meta.url), { type: 'module' });
}

function poolSize(): number {
  const cores = typeof navigator === 'undefined' ? 2 : navigator.hardwareConcurrency || 2;
  return Math.max(1, Math.min(6, cores - 1));
}

export interface WorkerCopyMaker extends MakeCopy {
  /**
   * Settles once every worker started has its script running: a worker's script is loaded by the page, so
   * a page about to be busy for a while lets them load first.
   */
  started(): Promise<void>;
}

export function createWorkerCopyMaker(
  inPage: MakeCopy,
  startWorker: () => CopyWorker | null = startPageWorker,
  size: number = poolSize(),
  idleMs: number = IDLE_WORKER_MS,
): WorkerCopyMaker {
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

  const endWhenIdle = () => {
    if (slots.length > 0 && slots.every((s) => s.jobs.size === 0)) idleTimer = setTimeout(endAll, idleMs);
  };

  // A worker that dies leaves its jobs to the page, and so do all later ones.
  const fail = (slot: Slot) => {
    broken = true;
    slot.worker.terminate();
    slots.splice(slots.indexOf(slot), 1);
    for (const job of slot.jobs.values()) toPage(job);
    slot.jobs.clear();
    endWhenIdle();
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
    let isReady = () => {};
    const slot: Slot = { worker, jobs: new Map(), ready: new Promise<void>((r) => (isReady = r)) };
    worker.addEventListener('message', ({ data }) => {
      if ('ready' in data) return isReady();
      const job = slot.jobs.get(data.id);
      if (!job) return;
      slot.jobs.delete(data.id);
      // A picture this worker could not copy may still be copied by the page, as it was before workers.
      if ('url' in data) job.resolve(data.url);
      else toPage(job);
      endWhenIdle();
    });
    worker.addEventListener('error', () => {
      isReady();
      fail(slot);
    });
    slots.push(slot);
    return slot;
  };

  /** The least loaded worker, a new one while there are fewer than `size` and each has work. */
  const slotFor = (): Slot | null => {
    let least: Slot | null = null;
    for (const slot of slots) if (least === null || slot.jobs.size < least.jobs.size) least = slot;
    if (least !== null && (least.jobs.size === 0 || slots.length >= size)) return least;
    return start() ?? least;
  };

  const make: MakeCopy = (src, width, signal) => {
    if (broken || !workerCanCopy(src)) return inPage(src, width, signal);
    if (idleTimer !== null) clearTimeout(idleTimer);
    idleTimer = null;
    return new Promise<string>((resolve, reject) => {
      const job: Job = { request: { id: nextId++, src, width }, signal, resolve, reject };
      const slot = slotFor();
      if (!slot) return toPage(job);
      slot.jobs.set(job.request.id, job);
      slot.worker.postMessage(job.request);
    });
  };
  return Object.assign(make, {
    started: () => Promise.all(slots.map((slot) => slot.ready)).then(() => {}),
  });
}

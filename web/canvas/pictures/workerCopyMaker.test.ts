import { afterEach, describe, expect, it, vi } from 'vitest';
import type { CopyReply, CopyRequest, CopyWorkerReady } from './copyInWorker';
import type { MakeCopy } from './pictureCopies';
import { createWorkerCopyMaker, type CopyWorker } from './workerCopyMaker';

const PNG = 'data:image/png;base64,iVBORw0KGgo=';
const picture = (n: number) => `${PNG}${'A'.repeat(4 * n)}`;

/** Workers the test answers, and a page maker that says it made the copy in the page. */
function setUp(size = 2, start?: () => CopyWorker | null) {
  const workers: Array<{
    asked: CopyRequest[];
    ended: boolean;
    answer(reply: Omit<CopyReply, 'id'>): void;
    ready(): void;
    die(): void;
  }> = [];
  const startWorker = () => {
    const listeners = {
      message: [] as ((e: MessageEvent<CopyReply | CopyWorkerReady>) => void)[],
      error: [] as (() => void)[],
    };
    const entry = {
      asked: [] as CopyRequest[],
      ended: false,
      answered: 0,
      // Answers in the order asked, as the worker does.
      answer: (reply: Omit<CopyReply, 'id'>) => {
        const id = entry.asked[entry.answered++].id;
        for (const l of listeners.message)
          l({ data: { id, ...reply } as CopyReply } as MessageEvent<CopyReply>);
      },
      ready: () => {
        for (const l of listeners.message) l({ data: { ready: true } } as MessageEvent<CopyWorkerReady>);
      },
      die: () => listeners.error.forEach((l) => l()),
    };
    workers.push(entry);
    return {
      postMessage: (m: CopyRequest) => void entry.asked.push(m),
      addEventListener: (type: 'message' | 'error', l: never) => void listeners[type].push(l),
      terminate: () => void (entry.ended = true),
    } as CopyWorker;
  };
  const inPage = vi.fn<MakeCopy>(async (src, width) => `page:${src.length}@${width}`);
  const make = createWorkerCopyMaker(inPage, start ?? startWorker, size, 50);
  return { make, workers, inPage, signal: new AbortController().signal };
}

afterEach(() => vi.useRealTimers());

describe('copies made in workers', () => {
  it('hands each picture at once to the least loaded worker, starting no more than it may', async () => {
    const { make, workers, inPage, signal } = setUp(2);
    const copies = [1, 2, 3].map((n) => make(picture(n), 100 * n, signal));
    expect(workers.map((w) => w.asked.map((r) => r.width))).toEqual([[100, 300], [200]]);
    workers[1].answer({ url: 'data:two' });
    await expect(copies[1]).resolves.toBe('data:two');
    // The worker with nothing left takes the next one.
    copies.push(make(picture(4), 400, signal));
    expect(workers.map((w) => w.asked.map((r) => r.width))).toEqual([
      [100, 300],
      [200, 400],
    ]);
    workers[0].answer({ url: 'data:one' });
    workers[0].answer({ url: 'data:three' });
    workers[1].answer({ url: 'data:four' });
    await expect(Promise.all(copies)).resolves.toEqual(['data:one', 'data:two', 'data:three', 'data:four']);
    expect(inPage).not.toHaveBeenCalled();
  });

  it.each([
    ['a picture that is not a base64 data URL', 'blob:http://x/1', null],
    ['a picture the worker could not copy', PNG, 'answer'],
    ['a worker that dies', PNG, 'die'],
  ] as const)('leaves %s to the page', async (_, src, happens) => {
    const { make, workers, inPage, signal } = setUp(1);
    const copy = make(src, 64, signal);
    if (happens === 'answer') workers[0].answer({ error: 'no 2d context' });
    if (happens === 'die') workers[0].die();
    await expect(copy).resolves.toBe(`page:${src.length}@64`);
    expect(inPage).toHaveBeenCalledTimes(1);
  });

  it('after a worker died, or none could start, makes every copy in the page', async () => {
    for (const start of [
      undefined,
      () => null,
      () => {
        throw new Error('no workers here');
      },
    ]) {
      vi.spyOn(console, 'warn').mockImplementation(() => {});
      const { make, workers, inPage, signal } = setUp(2, start);
      const first = make(picture(1), 10, signal);
      const queued = [make(picture(2), 20, signal), make(picture(3), 30, signal)];
      workers[0]?.die();
      // A worker still running finishes what it took; the dead one's two go to the page.
      workers[1]?.answer({ url: 'data:two' });
      await Promise.all([first, ...queued, make(picture(4), 40, signal)]);
      expect(inPage.mock.calls.map(([, width]) => width).sort()).toEqual(
        start === undefined ? [10, 30, 40] : [10, 20, 30, 40],
      );
    }
  });

  it('ends the workers once none has work, and starts one again for the next copy', async () => {
    vi.useFakeTimers();
    const { make, workers, signal } = setUp(1);
    const copies = [make(picture(1), 10, signal), make(picture(2), 20, signal)];
    workers[0].answer({ url: 'data:first' });
    vi.advanceTimersByTime(50);
    expect(workers[0].ended).toBe(false);
    workers[0].answer({ url: 'data:second' });
    await expect(Promise.all(copies)).resolves.toEqual(['data:first', 'data:second']);
    vi.advanceTimersByTime(50);
    expect(workers[0].ended).toBe(true);
    void make(picture(3), 30, signal);
    expect(workers).toHaveLength(2);
  });

  it('says it has started once every worker it started runs its script, or died', async () => {
    const { make, workers, signal } = setUp(3);
    await expect(make.started()).resolves.toBeUndefined();
    [1, 2, 3].forEach((n) => void make(picture(n), n, signal));
    let started = false;
    void make.started().then(() => (started = true));
    workers[0].ready();
    workers[1].die();
    await Promise.resolve();
    expect(started).toBe(false);
    workers[2].ready();
    await vi.waitFor(() => expect(started).toBe(true));
  });
});

import { afterEach, describe, expect, it, vi } from 'vitest';
import type { CopyReply, CopyRequest } from './copyInWorker';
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
    die(): void;
  }> = [];
  const startWorker = () => {
    const listeners = {
      message: [] as ((e: MessageEvent<CopyReply>) => void)[],
      error: [] as (() => void)[],
    };
    const entry = {
      asked: [] as CopyRequest[],
      ended: false,
      answer: (reply: Omit<CopyReply, 'id'>) => {
        const id = entry.asked[entry.asked.length - 1].id;
        for (const l of listeners.message)
          l({ data: { id, ...reply } as CopyReply } as MessageEvent<CopyReply>);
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
  it('shares the pictures among the workers, one at a time each, and queues the rest', async () => {
    const { make, workers, inPage, signal } = setUp(2);
    const copies = [1, 2, 3].map((n) => make(picture(n), 100 * n, signal));
    expect(workers.map((w) => w.asked.map((r) => r.width))).toEqual([[100], [200]]);
    workers[0].answer({ url: 'data:one' });
    await expect(copies[0]).resolves.toBe('data:one');
    // The free worker takes the next one; no third worker is started.
    expect(workers.map((w) => w.asked.map((r) => r.width))).toEqual([[100, 300], [200]]);
    workers[1].answer({ url: 'data:two' });
    workers[0].answer({ url: 'data:three' });
    await expect(Promise.all(copies)).resolves.toEqual(['data:one', 'data:two', 'data:three']);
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
      // A worker still running finishes what it took.
      workers[1]?.answer({ url: 'data:two' });
      await Promise.all([first, ...queued, make(picture(4), 40, signal)]);
      expect(inPage.mock.calls.map(([, width]) => width).sort()).toEqual(
        start === undefined ? [10, 30, 40] : [10, 20, 30, 40],
      );
    }
  });

  it('drops a copy aborted while it waited, and ends the workers once idle', async () => {
    vi.useFakeTimers();
    const { make, workers, signal } = setUp(1);
    const aborted = new AbortController();
    const first = make(picture(1), 10, signal);
    const dropped = make(picture(2), 20, aborted.signal);
    aborted.abort(new Error('no box wants it'));
    workers[0].answer({ url: 'data:first' });
    await expect(first).resolves.toBe('data:first');
    await expect(dropped).rejects.toThrow('no box wants it');
    expect(workers[0].asked).toHaveLength(1);
    expect(workers[0].ended).toBe(false);
    vi.advanceTimersByTime(50);
    expect(workers[0].ended).toBe(true);
    // The next copy starts a worker again.
    void make(picture(3), 30, signal);
    expect(workers).toHaveLength(2);
  });
});

import { describe, expect, it } from 'vitest';
import { IDLE_COPY_KEEP_MS, PictureCopies, PictureHolder, type CopyTimers } from './pictureCopies';

/** A maker whose copies are made when the test says, and timers the test runs. */
function setUp() {
  const asked: Array<{
    src: string;
    width: number;
    signal: AbortSignal;
    made(): Promise<void>;
    fail(): Promise<void>;
  }> = [];
  const dropped: string[] = [];
  let now = 0;
  const due = new Map<number, { at: number; run: () => void }>();
  let next = 0;
  const timers: CopyTimers = {
    setTimeout: (run, ms) => {
      due.set(++next, { at: now + ms, run });
      return next;
    },
    clearTimeout: (handle) => due.delete(handle as number),
  };
  const copies = new PictureCopies(
    (src, width, signal) =>
      new Promise<string>((resolve, reject) => {
        const settled = () => new Promise<void>((r) => setTimeout(r, 0));
        asked.push({
          src,
          width,
          signal,
          made: () => (resolve(`blob:${src}@${width}`), settled()),
          fail: () => (reject(new Error('undecodable')), settled()),
        });
      }),
    (url) => dropped.push(url),
    timers,
  );
  const wait = (ms: number) => {
    now += ms;
    for (const [id, t] of [...due]) {
      if (t.at > now) continue;
      due.delete(id);
      t.run();
    }
  };
  return { copies, asked, dropped, wait };
}

describe('the copies of pictures', () => {
  it('makes one copy per picture and width, however many boxes show it', async () => {
    const { copies, asked } = setUp();
    const shown: string[][] = [[], [], []];
    const boxes = shown.map((urls) => new PictureHolder(copies, (url) => urls.push(url)));
    expect(boxes.map((b) => b.show('a.png', 240))).toEqual(['a.png', 'a.png', 'a.png']);
    new PictureHolder(copies, () => {}).show('b.png', 240);
    expect(asked.map((a) => `${a.src}@${a.width}`)).toEqual(['a.png@240', 'b.png@240']);
    await asked[0].made();
    expect(shown).toEqual([['blob:a.png@240'], ['blob:a.png@240'], ['blob:a.png@240']]);
    // A box drawn later takes the made copy at once.
    expect(new PictureHolder(copies, () => {}).show('a.png', 240)).toBe('blob:a.png@240');
    expect(asked).toHaveLength(2);
  });

  it('drops a copy a while after the last box lets go, and keeps it for a box that comes back', async () => {
    const { copies, asked, dropped, wait } = setUp();
    const one = new PictureHolder(copies, () => {});
    const two = new PictureHolder(copies, () => {});
    one.show('a.png', 240);
    two.show('a.png', 240);
    await asked[0].made();
    one.dispose();
    wait(IDLE_COPY_KEEP_MS);
    expect(dropped).toEqual([]);
    two.dispose();
    wait(IDLE_COPY_KEEP_MS - 1);
    expect(new PictureHolder(copies, () => {}).show('a.png', 240)).toBe('blob:a.png@240');
    wait(IDLE_COPY_KEEP_MS * 2);
    expect(dropped).toEqual([]);
    expect(asked).toHaveLength(1);
  });

  it('drops every copy once no box shows it, and stops making one nobody waits for', async () => {
    const { copies, asked, dropped, wait } = setUp();
    const box = new PictureHolder(copies, () => {});
    box.show('a.png', 240);
    await asked[0].made();
    box.show('a.png', 480);
    box.show('a.png', 120);
    expect(asked[1].signal.aborted).toBe(true);
    await asked[2].made();
    box.show('b.png', 60);
    box.dispose();
    expect(asked[3].signal.aborted).toBe(true);
    await asked[1].made();
    wait(IDLE_COPY_KEEP_MS);
    expect(dropped.sort()).toEqual(['blob:a.png@120', 'blob:a.png@240', 'blob:a.png@480']);
    expect(copies.size).toBe(0);
  });

  it('shows what it showed, else the nearest copy made, else the original, until the wanted copy is made', async () => {
    const { copies, asked } = setUp();
    const urls: string[] = [];
    const box = new PictureHolder(copies, (url) => urls.push(url));
    expect(box.show('a.png', 240)).toBe('a.png');
    await asked[0].made();
    // Zoomed in: the smaller copy until the larger is made.
    expect(box.show('a.png', 480)).toBe('blob:a.png@240');
    await asked[1].made();
    expect(urls).toEqual(['blob:a.png@240', 'blob:a.png@480']);
    // A second box at another width starts from the copy the first one shows.
    expect(new PictureHolder(copies, () => {}).show('a.png', 960)).toBe('blob:a.png@480');
    // Above the original's size: the original, at once.
    expect(box.show('a.png', null)).toBe('a.png');
  });

  it('shows the original when a copy cannot be made, and asks again at the next size', async () => {
    const { copies, asked } = setUp();
    const urls: string[] = [];
    const box = new PictureHolder(copies, (url) => urls.push(url));
    box.show('bad.png', 240);
    await asked[0].fail();
    expect(urls).toEqual(['bad.png']);
    expect(copies.size).toBe(0);
    box.show('bad.png', 120);
    expect(asked).toHaveLength(2);
  });
});

import { afterEach, describe, expect, it, vi } from 'vitest';
import { docFrom } from '../../model/testing/fixtures';
import type { MapDocument, NodeImage } from '../../model/types';
import { PictureCopies } from './pictureCopies';
import { copiesOfDrawing, hasPictures, prepareCopies, soonest } from './preparePictures';

function withImages(images: Record<string, NodeImage>): MapDocument {
  const doc = docFrom({ root: ['a', 'b', 'c', 'd'] });
  for (const [id, image] of Object.entries(images)) doc.nodes[id] = { ...doc.nodes[id], image };
  return doc;
}

const photo = (src: string, displayWidth?: number): NodeImage => ({
  src,
  naturalWidth: 1920,
  naturalHeight: 1440,
  ...(displayWidth === undefined ? {} : { displayWidth }),
});

describe('the copies a drawing wants', () => {
  it('takes each drawn picture once per width, leaving out what is drawn as the original', () => {
    const doc = withImages({
      a: photo('data:one'),
      b: photo('data:one'),
      c: photo('data:two', 500),
      d: { src: 'data:small', naturalWidth: 150, naturalHeight: 100 },
    });
    const all = Object.keys(doc.nodes);
    // 200 wide at 0.19 covers 38 pixels: 1920 halved five times is 60, 150 halved twice 38.
    expect(copiesOfDrawing(doc, all, 0.19, 1)).toEqual([
      { src: 'data:one', width: 60 },
      { src: 'data:two', width: 120 },
      { src: 'data:small', width: 38 },
    ]);
    // At 2 on a screen of two pixels to a point, 500 wide covers 2,000 and 200 wide 800: the originals.
    expect(copiesOfDrawing(doc, all, 2, 2)).toEqual([{ src: 'data:one', width: 960 }]);
    // A topic not drawn (under a folded one) wants nothing.
    expect(copiesOfDrawing(doc, ['root', 'c'], 0.19, 1)).toEqual([{ src: 'data:two', width: 120 }]);
    expect(hasPictures(doc)).toBe(true);
    expect(hasPictures(docFrom({ root: ['a'] }))).toBe(false);
  });
});

describe('preparing the copies', () => {
  afterEach(() => vi.useRealTimers());

  function setUp() {
    const made = new Map<string, (url: string) => void>();
    const asked: string[] = [];
    const copies = new PictureCopies(
      (src, width) =>
        new Promise<string>((resolve) => {
          asked.push(`${src}@${width}`);
          made.set(`${src}@${width}`, resolve);
        }),
      () => {},
    );
    return { copies, made, asked };
  }

  it('settles once every copy is made, and a box drawn meanwhile takes the copy over', async () => {
    const { copies, made, asked } = setUp();
    let settled = false;
    const ready = prepareCopies(copies, [
      { src: 'data:one', width: 60 },
      { src: 'data:two', width: 120 },
    ])!.then(() => (settled = true));
    const box = copies.hold('data:one', 60);
    made.get('data:one@60')!('copy:one');
    await Promise.resolve();
    expect(settled).toBe(false);
    made.get('data:two@120')!('copy:two');
    await ready;
    expect(asked).toEqual(['data:one@60', 'data:two@120']);
    expect(copies.urlOf(box)).toBe('copy:one');
    expect(copies.madeNearest('data:two', 120)).toBe('copy:two');
    // Asked again, with both made: nothing to wait for.
    expect(prepareCopies(copies, [{ src: 'data:two', width: 120 }])).toBeNull();
  });

  it('gives up waiting after a moment and lets the copies go on being made', async () => {
    vi.useFakeTimers();
    const { copies, made } = setUp();
    let settled = false;
    void prepareCopies(copies, [{ src: 'data:slow', width: 60 }], 1500)!.then(() => (settled = true));
    await vi.advanceTimersByTimeAsync(1500);
    expect(settled).toBe(true);
    made.get('data:slow@60')!('copy:slow');
    await vi.advanceTimersByTimeAsync(0);
    expect(copies.madeNearest('data:slow', 60)).toBe('copy:slow');
  });

  it('lets the workers start for a moment at most', async () => {
    vi.useFakeTimers();
    let settled = false;
    void soonest(new Promise<void>(() => {}), 100).then(() => (settled = true));
    await vi.advanceTimersByTimeAsync(99);
    expect(settled).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(settled).toBe(true);
    await expect(soonest(Promise.resolve(), 100)).resolves.toBeUndefined();
  });
});

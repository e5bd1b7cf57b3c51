import { describe, expect, it } from 'vitest';
import { AutoScroller, scrollDirection, type FrameScheduler } from './autoScroll';

describe('scroll bands', () => {
  // A list from y 100 to y 400.
  it.each([
    [100, -1],
    [131.9, -1],
    [132, 0],
    [250, 0],
    [368, 0],
    [368.1, 1],
    [420, 1],
  ])('pointer at y %s scrolls %s', (y, direction) => {
    expect(scrollDirection(y, 100, 400)).toBe(direction);
  });
});

function fakeFrames() {
  const queue = new Map<number, () => void>();
  let next = 1;
  const frames: FrameScheduler = {
    request: (frame) => {
      queue.set(next, frame);
      return next++;
    },
    cancel: (handle) => void queue.delete(handle),
  };
  const runFrame = () => {
    const pending = [...queue.entries()];
    queue.clear();
    for (const [, frame] of pending) frame();
  };
  return { frames, runFrame, pending: () => queue.size };
}

function fakeList() {
  return {
    scrollTop: 100,
    getBoundingClientRect: () => ({ top: 100, bottom: 400 }),
  } as unknown as HTMLElement;
}

describe('auto-scroll', () => {
  it('scrolls 9 px a frame while the drag rests in a band and stops on a drag-over outside', () => {
    const { frames, runFrame, pending } = fakeFrames();
    const list = fakeList();
    const scroller = new AutoScroller(() => list, frames);
    scroller.steer(390);
    scroller.steer(395); // one frame scheduled, not two
    expect(pending()).toBe(1);
    runFrame();
    runFrame();
    expect(list.scrollTop).toBe(118);
    scroller.steer(110);
    runFrame();
    expect(list.scrollTop).toBe(109);
    scroller.steer(250);
    runFrame();
    expect(list.scrollTop).toBe(109);
    expect(pending()).toBe(0);
  });

  it('stop cancels the scheduled frame, and a vanished list ends the loop', () => {
    const { frames, runFrame, pending } = fakeFrames();
    let list: HTMLElement | null = fakeList();
    const scroller = new AutoScroller(() => list, frames);
    scroller.steer(390);
    scroller.stop();
    expect(pending()).toBe(0);
    scroller.steer(390);
    list = null;
    runFrame();
    expect(pending()).toBe(0);
  });
});

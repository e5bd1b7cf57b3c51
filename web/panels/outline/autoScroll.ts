// Scrolling the outline while a drag rests near its top or bottom edge, one frame at a time.

export const OUTLINE_SCROLL_EDGE = 32;
export const OUTLINE_SCROLL_STEP = 9;

export type ScrollDirection = -1 | 0 | 1;

/** Up within the top band, down within the bottom band, else none. */
export function scrollDirection(pointerY: number, top: number, bottom: number): ScrollDirection {
  if (pointerY < top + OUTLINE_SCROLL_EDGE) return -1;
  if (pointerY > bottom - OUTLINE_SCROLL_EDGE) return 1;
  return 0;
}

export interface FrameScheduler {
  request: (frame: () => void) => number;
  cancel: (handle: number) => void;
}

const animationFrames: FrameScheduler = {
  request: (frame) => requestAnimationFrame(frame),
  cancel: (handle) => cancelAnimationFrame(handle),
};

/** Steered only by accepted drag-overs; a frame that finds no direction or no list schedules nothing. */
export class AutoScroller {
  private direction: ScrollDirection = 0;
  private frame: number | null = null;

  constructor(
    private readonly list: () => HTMLElement | null,
    private readonly frames: FrameScheduler = animationFrames,
  ) {}

  steer(pointerY: number): void {
    const el = this.list();
    if (!el) return;
    const box = el.getBoundingClientRect();
    this.direction = scrollDirection(pointerY, box.top, box.bottom);
    if (this.direction !== 0 && this.frame === null) this.frame = this.frames.request(this.step);
  }

  stop(): void {
    if (this.frame !== null) this.frames.cancel(this.frame);
    this.frame = null;
    this.direction = 0;
  }

  private readonly step = (): void => {
    this.frame = null;
    const el = this.list();
    if (this.direction === 0 || !el) return;
    el.scrollTop += this.direction * OUTLINE_SCROLL_STEP;
    this.frame = this.frames.request(this.step);
  };
}

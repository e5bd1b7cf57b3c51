export interface FrameStats {
  fps: number;
  frameMs: number;
  longFrameRatio: number;
}

export const ZERO_FRAME_STATS: FrameStats = { fps: 0, frameMs: 0, longFrameRatio: 0 };

/** Frames longer than this count as long; exactly 32 ms does not. */
export const LONG_FRAME_MS = 32;
/** Values are published once at least this much frame time has been summed. */
export const PUBLISH_AFTER_MS = 500;

/** Sums frame times between animation frames and yields the statistics about twice a second. */
export class FrameMeter {
  private frames = 0;
  private long = 0;
  private sum = 0;

  constructor(private lastTs: number) {}

  /** Counts the frame at `ts`; returns the statistics when a publication is due. */
  frame(ts: number): FrameStats | null {
    const dt = ts - this.lastTs;
    this.lastTs = ts;
    this.frames += 1;
    this.sum += dt;
    if (dt > LONG_FRAME_MS) this.long += 1;
    if (this.sum < PUBLISH_AFTER_MS) return null;
    const stats: FrameStats = {
      fps: (this.frames * 1000) / this.sum,
      frameMs: this.sum / this.frames,
      longFrameRatio: this.long / this.frames,
    };
    this.frames = 0;
    this.long = 0;
    this.sum = 0;
    return stats;
  }
}

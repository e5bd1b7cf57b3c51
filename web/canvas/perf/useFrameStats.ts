import { useEffect, useState } from 'react';
import { FrameMeter, ZERO_FRAME_STATS, type FrameStats } from './frameStats';

export interface FrameClock {
  now(): number;
  request(callback: (ts: number) => void): number;
  cancel(handle: number): void;
}

const browserClock: FrameClock = {
  now: () => performance.now(),
  request: (callback) => requestAnimationFrame(callback),
  cancel: (handle) => cancelAnimationFrame(handle),
};

/** Runs the frame loop from the first drawing to the end and returns the latest published statistics. */
export function useFrameStats(clock: FrameClock = browserClock): FrameStats {
  const [stats, setStats] = useState<FrameStats>(ZERO_FRAME_STATS);
  useEffect(() => {
    const meter = new FrameMeter(clock.now());
    let handle = 0;
    const onFrame = (ts: number) => {
      const published = meter.frame(ts);
      if (published) setStats(published);
      handle = clock.request(onFrame);
    };
    handle = clock.request(onFrame);
    return () => clock.cancel(handle);
  }, [clock]);
  return stats;
}

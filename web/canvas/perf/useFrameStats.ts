import { useEffect, useState } from 'react';
import { globalTimers, type EditorTimers } from '../editor/timers';
import { FrameMeter, ZERO_FRAME_STATS, type FrameStats } from './frameStats';

export type FrameClock = Pick<EditorTimers, 'now' | 'requestAnimationFrame' | 'cancelAnimationFrame'>;

/** Runs the frame loop from the first drawing to the end and returns the latest published statistics. */
export function useFrameStats(clock: FrameClock = globalTimers): FrameStats {
  const [stats, setStats] = useState<FrameStats>(ZERO_FRAME_STATS);
  useEffect(() => {
    const meter = new FrameMeter(clock.now());
    let handle: unknown = null;
    const onFrame = (ts: number) => {
      const published = meter.frame(ts);
      if (published) setStats(published);
      handle = clock.requestAnimationFrame(onFrame);
    };
    handle = clock.requestAnimationFrame(onFrame);
    return () => clock.cancelAnimationFrame(handle);
  }, [clock]);
  return stats;
}

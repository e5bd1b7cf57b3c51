import { describe, expect, it } from 'vitest';
import { FrameMeter, type FrameStats } from './frameStats';
import { fpsColour, hudRows } from './hudRows';

/** Feeds frames of the given durations and returns every publication. */
function run(durations: number[], start = 1000): FrameStats[] {
  const meter = new FrameMeter(start);
  const out: FrameStats[] = [];
  let ts = start;
  for (const d of durations) {
    ts += d;
    const p = meter.frame(ts);
    if (p) out.push(p);
  }
  return out;
}

describe('FrameMeter', () => {
  it('at a steady 60 frames per second publishes 60 fps and 16.7 ms after 30 frames', () => {
    const frame = 1000 / 60;
    expect(run(Array(29).fill(frame))).toEqual([]);
    const [p] = run(Array(30).fill(frame));
    expect(p.fps).toBeCloseTo(60, 9);
    expect(p.frameMs).toBeCloseTo(16.667, 3);
    expect(p.longFrameRatio).toBe(0);
  });

  it('a frame of exactly 32 ms is not long, one of 33 ms is', () => {
    expect(run([...Array(15).fill(32), 20])[0].longFrameRatio).toBe(0);
    const [p] = run([33, ...Array(16).fill(31)]);
    expect(p.longFrameRatio).toBeCloseTo(1 / 17, 9);
  });

  it('a pause while hidden arrives as one long frame and starts the count afresh', () => {
    const [pause, after] = run([5000, ...Array(30).fill(1000 / 60)]);
    expect(pause).toEqual({ fps: 0.2, frameMs: 5000, longFrameRatio: 1 });
    expect(after.fps).toBeCloseTo(60, 9);
  });
});

describe('hudRows', () => {
  const values = (stats: FrameStats, count = 43, scale = 1) =>
    hudRows(stats, count, scale).map((r) => r.value);

  it('before the first publication: 0 in red, 0.0 ms, 0%, the count and the zoom', () => {
    const rows = hudRows({ fps: 0, frameMs: 0, longFrameRatio: 0 }, 43, 1);
    expect(rows.map((r) => r.value)).toEqual(['0', '0.0 ms', '0%', '43', '100%']);
    expect(rows[0].colour).toBe('#E89B9B');
    expect(rows.map((r) => ('key' in r.label ? r.label.key : r.label.text))).toEqual([
      'FPS',
      'hud.frameTime',
      'hud.longFrame',
      'hud.nodeCount',
      'hud.scale',
    ]);
  });

  it.each([
    [60, 'var(--accent)'],
    [55, 'var(--accent)'],
    [54.6, '#E8B86D'],
    [30, '#E8B86D'],
    [29.9, '#E89B9B'],
  ])('fps %s is coloured %s by its unrounded value', (fps, colour) => {
    expect(fpsColour(fps)).toBe(colour);
  });

  it('rounds to the nearest, an exact half upward', () => {
    expect(values({ fps: 54.6, frameMs: 16.65, longFrameRatio: 0.125 })).toEqual([
      '55',
      '16.7 ms',
      '13%',
      '43',
      '100%',
    ]);
    expect(values({ fps: 59.5, frameMs: 1000 / 60, longFrameRatio: 0.005 })[0]).toBe('60');
  });

  it.each([
    [0.15, '15%'],
    [1 / 0.92, '109%'],
    [4, '400%'],
  ])('scale %s shows %s', (scale, text) => {
    expect(values({ fps: 0, frameMs: 0, longFrameRatio: 0 }, 1, scale)[4]).toBe(text);
  });
});

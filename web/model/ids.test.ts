import { describe, expect, it } from 'vitest';
import { newAiNodeId } from './ids';

describe('newAiNodeId', () => {
  it('writes the clock reading it is given, also when the clock goes back or repeats', () => {
    const draws: [now: number, roll: number, id: string][] = [
      [1_000_000, 0.5, 'n_lfls_i'],
      [1_000_000, 0.25, 'n_lfls_9'],
      [1_000_001, 0.75, 'n_lflt_r'],
      [1_000_000, 0.123456789, 'n_lfls_4fzz'],
      [1_781_000_000_000, 0.5, 'n_mq6hez28_i'],
      [1_000_001, 0.5, 'n_lflt_i'],
    ];
    expect(draws.map(([now, roll]) => newAiNodeId(now, () => roll))).toEqual(draws.map(([, , id]) => id));
  });
});

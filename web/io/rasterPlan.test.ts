import { describe, expect, it } from 'vitest';
import { setLocale } from '../i18n';
import { LEGIBLE_SCALE, MAX_PICTURE_PIXELS, planRaster, tileBands } from './rasterPlan';

const at2 = (width: number, height: number) =>
  [
    { width, height },
    { scale: 2, width: width * 2, height: height * 2 },
  ] as const;

describe('planRaster', () => {
  it.each([
    [
      'the sample keeps its exact raster',
      at2(1526, 808),
      { pixelWidth: 3052, pixelHeight: 1616, tiled: false },
    ],
    [
      'the 2,000-topic map is held by its height',
      at2(3011, 32114),
      { pixelWidth: 3072, pixelHeight: 32767, tiled: false },
    ],
    [
      'a wide and tall map is held by its area',
      at2(20_000, 20_000),
      { pixelWidth: 16384, pixelHeight: 16384, tiled: false },
    ],
    [
      'the 10,000-topic map is tiled at the legible scale',
      at2(3557, 160034),
      { pixelWidth: 1778, pixelHeight: 80017, tiled: true },
    ],
  ])('%s', (_name, [picture, wanted], plan) => {
    expect(planRaster(picture, wanted)).toEqual(plan);
  });

  it('never draws text below the legible scale, and does not enlarge a raster asked for smaller', () => {
    const plan = planRaster(...at2(1000, 200_000));
    expect(plan.pixelWidth / 1000).toBeCloseTo(LEGIBLE_SCALE, 5);
    expect(planRaster({ width: 1000, height: 200_000 }, { scale: 0.25, width: 250, height: 50_000 })).toEqual(
      {
        pixelWidth: 250,
        pixelHeight: 50_000,
        tiled: true,
      },
    );
  });

  it("refuses a picture that even at the legible scale is too large, in the user's language", () => {
    setLocale('zh');
    expect(() => planRaster(...at2(100_000, 100_000))).toThrow(
      '导图过大：即使按最小可读尺寸也有 50000 × 50000 像素',
    );
    setLocale('en');
    expect(() => planRaster(...at2(100_000, 100_000))).toThrow(
      'The map is too large for a picture: 50000 × 50000 pixels even at the smallest legible size',
    );
    const side = Math.floor(Math.sqrt(MAX_PICTURE_PIXELS) / LEGIBLE_SCALE);
    expect(planRaster(...at2(side, side)).tiled).toBe(true);
  });
});

describe('tileBands', () => {
  it('covers the raster once, band by band, with the last tiles cut to fit', () => {
    const bands = tileBands(10, 7, 4, 3);
    expect(bands.map((band) => band.map(({ x, y, width, height }) => [x, y, width, height]))).toEqual([
      [
        [0, 0, 4, 3],
        [4, 0, 4, 3],
        [8, 0, 2, 3],
      ],
      [
        [0, 3, 4, 3],
        [4, 3, 4, 3],
        [8, 3, 2, 3],
      ],
      [
        [0, 6, 4, 1],
        [4, 6, 4, 1],
        [8, 6, 2, 1],
      ],
    ]);
  });
});

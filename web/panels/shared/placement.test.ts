import { describe, expect, it } from 'vitest';
import { iconPickerPosition, notePopoverPosition } from './placement';

describe('icon picker placement', () => {
  it.each([
    { name: 'under the anchor', anchor: { left: 100, bottom: 200 }, pos: { left: 100, top: 206 } },
    {
      name: 'near the right edge keeps 12 px',
      anchor: { left: 900, bottom: 50 },
      pos: { left: 1000 - 372, top: 56 },
    },
    { name: 'at the edge exactly stays', anchor: { left: 628, bottom: 0 }, pos: { left: 628, top: 6 } },
    {
      name: 'left of the window is raised to 12',
      anchor: { left: -30, bottom: 0 },
      pos: { left: 12, top: 6 },
    },
  ])('$name', ({ anchor, pos }) => {
    expect(iconPickerPosition(anchor, 1000)).toEqual(pos);
  });

  it('a window narrower than the popover keeps it at 12', () => {
    expect(iconPickerPosition({ left: 50, bottom: 0 }, 300)).toEqual({ left: 12, top: 6 });
  });
});

describe('note popover placement', () => {
  const W = 1000;
  const H = 700;
  const flat = { tx: 0, ty: 0, scale: 1 };
  it.each([
    {
      name: 'to the right of the box',
      box: { x: 100, y: 100, w: 120, h: 40 },
      view: flat,
      pos: { left: 232, top: 100 },
    },
    {
      name: 'scaled and panned',
      box: { x: 100, y: 100, w: 120, h: 40 },
      view: { tx: 50, ty: -20, scale: 0.5 },
      pos: { left: 50 + 50 + 60 + 12, top: 30 },
    },
    {
      name: 'near the right edge: below, at the box left',
      box: { x: 600, y: 100, w: 120, h: 40 },
      view: flat,
      pos: { left: 600, top: 152 },
    },
    {
      name: 'near the right edge, the box far right: 8 px stay at the right',
      box: { x: 900, y: 100, w: 80, h: 40 },
      view: flat,
      pos: { left: 712, top: 152 },
    },
    {
      name: 'below with the box off the left',
      box: { x: -50, y: 100, w: 1000, h: 40 },
      view: flat,
      pos: { left: 8, top: 152 },
    },
    {
      name: 'near the bottom: raised so 180 px end 8 px above it',
      box: { x: 100, y: 600, w: 120, h: 40 },
      view: flat,
      pos: { left: 232, top: 512 },
    },
    {
      name: 'a short viewport keeps 8 px at the top',
      box: { x: 100, y: 50, w: 120, h: 40 },
      view: flat,
      pos: { left: 232, top: 8 },
      height: 150,
    },
  ])('$name', ({ box, view, pos, height }) => {
    expect(notePopoverPosition(box, view, W, height ?? H)).toEqual(pos);
  });
});

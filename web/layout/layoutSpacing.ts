/** Gaps of the automatic map layout, in canvas pixels. */
export const layoutSpacing = {
  /** Between a topic's box edge and the facing edge of each child box. */
  levelGap: 56,
  /** Between consecutive sibling subtrees below the tree top. */
  siblingGap: 12,
  /** Between consecutive branches of a tree top on one side. */
  subtreeGap: 22,
  /** Between the bottom of one stacked tree and the next floating topic. */
  rootGap: 80,
} as const;

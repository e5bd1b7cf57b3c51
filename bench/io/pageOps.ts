/** What the io benchmark times in the page, per round and size. */
export const PAGE_OPS = [
  'Markdown export',
  'Markdown import',
  'OPML export',
  'OPML import',
  'SVG export',
  'XMind import',
  'JSON.parse of the .qvplan',
] as const;
export type PageOp = (typeof PAGE_OPS)[number];

/** How often a call is repeated per timing, so that small maps give a readable time. */
export function repeatsFor(size: number): number {
  return Math.max(1, Math.round(10_000 / size));
}

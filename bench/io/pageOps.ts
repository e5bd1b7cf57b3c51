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

import { edgeAnchors, edgePath, type LayoutResult } from '../layout';
import { childrenOf, nodeOf } from '../model';
import type { MapDocument, MapNode, NodeImage } from '../model/types';
import { optionalText, textOf, treeTops, walkTrees } from './topicFields';
import { escapeXml } from './xmlText';

export interface SvgExportOptions {
  /** Pixels around the map. */
  padding: number;
  /** A CSS colour; empty draws no background. */
  background: string;
}

export const DEFAULT_SVG_OPTIONS: SvgExportOptions = { padding: 40, background: '#FAFAF7' };

const FONT_FAMILY = "Inter, 'PingFang SC', 'Source Han Sans SC', system-ui, sans-serif";
const DEFAULT_IMAGE_WIDTH = 200;

interface BoxStyle {
  fill: string;
  stroke: string;
  color: string;
  fontSize: number;
  fontWeight: number;
}

const ROOT_BOX: BoxStyle = {
  fill: '#5B8FB9',
  stroke: 'transparent',
  color: '#FFFFFF',
  fontSize: 16,
  fontWeight: 600,
};
const CHILD_BOX: BoxStyle = {
  fill: '#FFFFFF',
  stroke: '#D2D2D7',
  color: '#1C1C1E',
  fontSize: 14,
  fontWeight: 400,
};

const ROOT_LINK = 'fill="none" stroke="#5B8FB9" stroke-width="2" stroke-linecap="round" opacity="0.85"';
const DEEP_LINK = 'fill="none" stroke="#A1A1A6" stroke-width="1.5" stroke-linecap="round" opacity="0.55"';

const n = String;

/** The canvas's connector walk: a stack of the tree tops, the last floating topic taken first. */
function connectorPaths(doc: MapDocument, layout: LayoutResult): string[] {
  const stack = treeTops(doc).map((id) => ({ id, depth: 0 }));
  // A file may hold cycles or shared children: every topic is reached by one connector at most.
  const reached = new Set(stack.map((entry) => entry.id));
  const paths: string[] = [];
  while (stack.length > 0) {
    const { id, depth } = stack.pop()!;
    const node = nodeOf(doc, id);
    if (!node || node.collapsed) continue;
    for (const childId of childrenOf(node)) {
      if (typeof childId !== 'string' || reached.has(childId)) continue;
      const anchors = edgeAnchors(doc, layout, id, childId);
      if (!anchors) continue;
      reached.add(childId);
      const d = edgePath(anchors.from, anchors.to, anchors.side);
      paths.push(`<path d="${d}" ${depth === 0 ? ROOT_LINK : DEEP_LINK}/>`);
      stack.push({ id: childId, depth: depth + 1 });
    }
  }
  return paths;
}

/** Only an embedded picture is written: any other source would make the file fetch it when opened. */
function drawnImage(image: unknown): { src: string; width: number; height: number } | undefined {
  if (typeof image !== 'object' || image === null) return undefined;
  const { src, naturalWidth, naturalHeight, displayWidth } = image as Partial<NodeImage>;
  if (typeof src !== 'string' || !src.startsWith('data:image/')) return undefined;
  if (!(typeof naturalWidth === 'number' && naturalWidth > 0 && typeof naturalHeight === 'number'))
    return undefined;
  if (!Number.isFinite(naturalWidth) || !Number.isFinite(naturalHeight) || naturalHeight < 0)
    return undefined;
  const width =
    typeof displayWidth === 'number' && Number.isFinite(displayWidth) && displayWidth > 0
      ? displayWidth
      : DEFAULT_IMAGE_WIDTH;
  return { src, width, height: (width * naturalHeight) / naturalWidth };
}

function topicGroup(node: MapNode, x: number, y: number, w: number, h: number, style: BoxStyle): string {
  const f = style.fontSize;
  const icon = optionalText(node.icon);
  const iconOffset = icon !== undefined ? f + 8 : 0;
  let baseline = y + h / 2 + 0.36 * f;
  let imageLine = '';
  const image = drawnImage(node.image);
  if (image) {
    const ix = x + (w - image.width) / 2;
    imageLine = `<image href="${escapeXml(image.src)}" x="${n(ix)}" y="${n(y + 8)}" width="${n(image.width)}" height="${n(image.height)}" preserveAspectRatio="xMidYMid meet"/>`;
    baseline = y + 8 + image.height + 4 + f;
  }
  const iconLine =
    icon !== undefined
      ? `<text x="${n(x + 14)}" y="${n(baseline)}" font-size="${n(f)}" fill="${style.color}">${escapeXml(icon)}</text>`
      : '';
  return [
    '<g>',
    `        <rect x="${n(x)}" y="${n(y)}" width="${n(w)}" height="${n(h)}" rx="10" fill="${style.fill}" stroke="${style.stroke}" stroke-width="1"/>`,
    `        ${imageLine}`,
    `        ${iconLine}`,
    `        <text x="${n(x + 14 + iconOffset)}" y="${n(baseline)}" font-size="${n(f)}" font-weight="${n(style.fontWeight)}" fill="${style.color}" font-family="${FONT_FAMILY}">${escapeXml(textOf(node))}</text>`,
    '      </g>',
  ].join('\n');
}

function topicGroups(doc: MapDocument, layout: LayoutResult): string[] {
  const groups: string[] = [];
  walkTrees(doc, ({ id, node }, top) => {
    const position = layout.positions.get(id);
    const size = layout.measurements.get(id);
    if (!position || !size) return false;
    const group = topicGroup(
      node,
      position.x,
      position.y,
      size.width,
      size.height,
      top ? ROOT_BOX : CHILD_BOX,
    );
    groups.push(group);
    return !node.collapsed;
  });
  return groups;
}

/** The laid-out map as one SVG text, in fixed colours; only the picture's width and height are rounded. */
export function exportSvg(
  doc: MapDocument,
  layout: LayoutResult,
  options: Partial<SvgExportOptions> = {},
): string {
  const padding = options.padding ?? DEFAULT_SVG_OPTIONS.padding;
  const background = options.background ?? DEFAULT_SVG_OPTIONS.background;
  const { minX, minY, maxX, maxY } = layout.bbox;
  const width = Math.ceil(maxX - minX + 2 * padding);
  const height = Math.ceil(maxY - minY + 2 * padding);
  const backgroundRect = background
    ? `<rect width="${n(width)}" height="${n(height)}" fill="${escapeXml(background)}"/>`
    : '';
  return [
    '<?xml version="1.0" encoding="UTF-8"?>',
    `<svg xmlns="http://www.w3.org/2000/svg" width="${n(width)}" height="${n(height)}" viewBox="0 0 ${n(width)} ${n(height)}">`,
    `  ${backgroundRect}`,
    `  <g transform="translate(${n(padding - minX)}, ${n(padding - minY)})">`,
    `    <g>${connectorPaths(doc, layout).join('\n')}</g>`,
    `    <g>${topicGroups(doc, layout).join('\n')}</g>`,
    '  </g>',
    '</svg>',
  ].join('\n');
}

import { edgeAnchors, edgePath, type LayoutResult } from '../layout';
import { childrenOf, nodeOf } from '../model';
import type { MapDocument, MapNode, NodeImage } from '../model/types';
import { oneLine, optionalText, textOf, treeTops, walkTrees } from './topicFields';
import { TextChunks } from './textChunks';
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
  fontSize: number;
  /** The fixed attributes of the box, the icon and the text, in the order they are written. */
  rectEnd: string;
  iconAttributes: string;
  textAttributes: string;
}

function boxStyle(
  fill: string,
  stroke: string,
  color: string,
  fontSize: number,
  fontWeight: number,
): BoxStyle {
  return {
    fontSize,
    rectEnd: `" rx="10" fill="${fill}" stroke="${stroke}" stroke-width="1"/>`,
    iconAttributes: `" font-size="${fontSize}" fill="${color}">`,
    textAttributes: `" font-size="${fontSize}" font-weight="${fontWeight}" fill="${color}" font-family="${FONT_FAMILY}">`,
  };
}

// Roots are the main root and every floating topic.
const ROOT_BOX = boxStyle('#5B8FB9', 'transparent', '#FFFFFF', 16, 600);
const CHILD_BOX = boxStyle('#FFFFFF', '#D2D2D7', '#1C1C1E', 14, 400);

const ROOT_LINK = '" fill="none" stroke="#5B8FB9" stroke-width="2" stroke-linecap="round" opacity="0.85"/>';
const DEEP_LINK = '" fill="none" stroke="#A1A1A6" stroke-width="1.5" stroke-linecap="round" opacity="0.55"/>';

const n = String;

// One template string per element: measured faster than pushing the pieces for maps of 100,000 topics.

/** The canvas's connector walk: a stack of the tree tops, the last floating topic taken first. */
function connectorPaths(doc: MapDocument, layout: LayoutResult, tops: readonly string[]): string {
  const ids = [...tops];
  const depths = tops.map(() => 0);
  // A file may hold cycles or shared children: every topic is reached by one connector at most.
  const reached = new Set(tops);
  const paths = new TextChunks('\n');
  while (ids.length > 0) {
    const id = ids.pop()!;
    const depth = depths.pop()!;
    const node = nodeOf(doc, id);
    if (!node || node.collapsed) continue;
    for (const childId of childrenOf(node)) {
      if (typeof childId !== 'string' || reached.has(childId)) continue;
      const anchors = edgeAnchors(doc, layout, id, childId);
      if (!anchors) continue;
      reached.add(childId);
      paths.push(
        `<path d="${edgePath(anchors.from, anchors.to, anchors.side)}${depth === 0 ? ROOT_LINK : DEEP_LINK}`,
      );
      ids.push(childId);
      depths.push(depth + 1);
    }
  }
  return paths.join();
}

/** Only an embedded picture is written: any other source would make the file fetch it when opened. */
function drawnImage(image: unknown): { src: string; width: number; height: number } | undefined {
  if (typeof image !== 'object' || image === null) return undefined;
  const { src, naturalWidth, naturalHeight, displayWidth } = image as Partial<NodeImage>;
  if (typeof src !== 'string' || !src.startsWith('data:image/')) return undefined;
  if (typeof naturalWidth !== 'number' || typeof naturalHeight !== 'number') return undefined;
  if (!(
    naturalWidth > 0 &&
    naturalHeight >= 0 &&
    Number.isFinite(naturalWidth) &&
    Number.isFinite(naturalHeight)
  )) {
    return undefined;
  }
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
  let imageElement = '';
  const image = drawnImage(node.image);
  if (image) {
    imageElement = `<image href="${escapeXml(image.src)}" x="${n(x + (w - image.width) / 2)}" y="${n(y + 8)}" width="${n(image.width)}" height="${n(image.height)}" preserveAspectRatio="xMidYMid meet"/>`;
    baseline = y + 8 + image.height + 4 + f;
  }
  const iconElement =
    icon !== undefined
      ? `<text x="${n(x + 14)}" y="${n(baseline)}${style.iconAttributes}${escapeXml(icon)}</text>`
      : '';
  return `<g>
        <rect x="${n(x)}" y="${n(y)}" width="${n(w)}" height="${n(h)}${style.rectEnd}
        ${imageElement}
        ${iconElement}
        <text x="${n(x + 14 + iconOffset)}" y="${n(baseline)}${style.textAttributes}${escapeXml(oneLine(textOf(node)))}</text>
      </g>`;
}

function topicGroups(doc: MapDocument, layout: LayoutResult, tops: readonly string[]): string {
  const groups = new TextChunks('\n');
  walkTrees(
    doc,
    ({ id, node }, top) => {
      const position = layout.positions.get(id);
      const size = layout.measurements.get(id);
      if (!position || !size) return false;
      groups.push(
        topicGroup(node, position.x, position.y, size.width, size.height, top ? ROOT_BOX : CHILD_BOX),
      );
      return !node.collapsed;
    },
    tops,
  );
  return groups.join();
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
  const width = n(Math.ceil(maxX - minX + 2 * padding));
  const height = n(Math.ceil(maxY - minY + 2 * padding));
  const tops = treeTops(doc);
  const backgroundRect = background
    ? `<rect width="${width}" height="${height}" fill="${escapeXml(background)}"/>`
    : '';
  return `<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${height}" viewBox="0 0 ${width} ${height}">
  ${backgroundRect}
  <g transform="translate(${n(padding - minX)}, ${n(padding - minY)})">
    <g>${connectorPaths(doc, layout, tops)}</g>
    <g>${topicGroups(doc, layout, tops)}</g>
  </g>
</svg>`;
}

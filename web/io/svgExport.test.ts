import { beforeAll, describe, expect, it, vi } from 'vitest';
import { setLocale } from '../i18n';
import { computeLayout, type LayoutResult } from '../layout';
import { docFrom } from '../model/testing/fixtures';
import { generateSample } from '../model/sample';
import type { MapDocument } from '../model/types';
import { exportSvg } from './svgExport';
import { pngSize, rsvgRender, xmllintErrors } from './testing/externalTools';
import { escapeXml } from './xmlText';

// External programs and property runs share the machine with the other suites.
vi.setConfig({ testTimeout: 30_000 });

beforeAll(() => setLocale('en'));

const IMAGE = 'data:image/png;base64,iVBORw0KGgo=';
const FONT = "Inter, 'PingFang SC', 'Source Han Sans SC', system-ui, sans-serif";

function layoutOf(
  boxes: Record<string, [number, number, number, number]>,
  bbox: LayoutResult['bbox'],
): LayoutResult {
  const positions = new Map<string, { x: number; y: number }>();
  const measurements = new Map<string, { width: number; height: number }>();
  for (const [id, [x, y, width, height]] of Object.entries(boxes)) {
    positions.set(id, { x, y });
    measurements.set(id, { width, height });
  }
  return { positions, measurements, bbox };
}

/** Plan [A (collapsed, icon) [A1], B (image)], floating F [F1]; horizontal gaps of 50 keep the curves round. */
function goldenMap(): { doc: MapDocument; layout: LayoutResult } {
  const doc = docFrom(
    { Plan: ['A', 'B'], A: ['A1'], F: ['F1'] },
    {
      A: { text: `A & <b> "q" 's`, icon: '⭐', collapsed: true, note: 'not drawn', task: { done: true } },
      B: {
        text: '**bold**',
        image: { src: IMAGE, naturalWidth: 600, naturalHeight: 400, displayWidth: 300 },
      },
      F1: { style: { fill: '#ff0000' } },
    },
  );
  const layout = layoutOf(
    {
      Plan: [0, 0, 100, 40],
      A: [150, 5, 80, 30],
      A1: [280, 5, 50, 30],
      B: [-370.5, -98, 320.5, 236],
      F: [0, 200, 90, 36],
      F1: [140, 203, 60, 30],
    },
    { minX: -370.5, minY: -98, maxX: 230, maxY: 236 },
  );
  return { doc, layout };
}

const ROOT_LINK = 'fill="none" stroke="#5B8FB9" stroke-width="2" stroke-linecap="round" opacity="0.85"';

const GOLDEN = [
  '<?xml version="1.0" encoding="UTF-8"?>',
  '<svg xmlns="http://www.w3.org/2000/svg" width="681" height="414" viewBox="0 0 681 414">',
  '  <rect width="681" height="414" fill="#FAFAF7"/>',
  '  <g transform="translate(410.5, 138)">',
  `    <g><path d="M 90 218 C 114 218, 116 218, 140 218" ${ROOT_LINK}/>`,
  `<path d="M 100 20 C 124 20, 126 20, 150 20" ${ROOT_LINK}/>`,
  `<path d="M 0 20 C -24 20, -26 20, -50 20" ${ROOT_LINK}/></g>`,
  '    <g><g>',
  '        <rect x="0" y="0" width="100" height="40" rx="10" fill="#5B8FB9" stroke="transparent" stroke-width="1"/>',
  '        ',
  '        ',
  // The baseline's sum, written in the shortest form that reads back as the same number.
  `        <text x="14" y="25.759999999999998" font-size="16" font-weight="600" fill="#FFFFFF" font-family="${FONT}">Plan</text>`,
  '      </g>',
  '<g>',
  '        <rect x="150" y="5" width="80" height="30" rx="10" fill="#FFFFFF" stroke="#D2D2D7" stroke-width="1"/>',
  '        ',
  '        <text x="164" y="25.04" font-size="14" fill="#1C1C1E">⭐</text>',
  `        <text x="186" y="25.04" font-size="14" font-weight="400" fill="#1C1C1E" font-family="${FONT}">A &amp; &lt;b&gt; &quot;q&quot; &apos;s</text>`,
  '      </g>',
  '<g>',
  '        <rect x="-370.5" y="-98" width="320.5" height="236" rx="10" fill="#FFFFFF" stroke="#D2D2D7" stroke-width="1"/>',
  `        <image href="${IMAGE}" x="-360.25" y="-90" width="300" height="200" preserveAspectRatio="xMidYMid meet"/>`,
  '        ',
  `        <text x="-356.5" y="128" font-size="14" font-weight="400" fill="#1C1C1E" font-family="${FONT}">**bold**</text>`,
  '      </g>',
  '<g>',
  '        <rect x="0" y="200" width="90" height="36" rx="10" fill="#5B8FB9" stroke="transparent" stroke-width="1"/>',
  '        ',
  '        ',
  `        <text x="14" y="223.76" font-size="16" font-weight="600" fill="#FFFFFF" font-family="${FONT}">F</text>`,
  '      </g>',
  '<g>',
  '        <rect x="140" y="203" width="60" height="30" rx="10" fill="#FFFFFF" stroke="#D2D2D7" stroke-width="1"/>',
  '        ',
  '        ',
  `        <text x="154" y="223.04" font-size="14" font-weight="400" fill="#1C1C1E" font-family="${FONT}">F1</text>`,
  '      </g></g>',
  '  </g>',
  '</svg>',
].join('\n');

describe('exportSvg', () => {
  it('writes the exact picture: connector walk from the last floating topic, boxes depth first, fixed styles', () => {
    const { doc, layout } = goldenMap();
    expect(exportSvg(doc, layout)).toBe(GOLDEN);
  });

  it('is well-formed, and librsvg renders it at its size and at twice its size', () => {
    const { doc, layout } = goldenMap();
    const svg = exportSvg(doc, layout);
    expect(xmllintErrors(svg)).toBe('');
    expect(pngSize(rsvgRender(svg))).toEqual({ width: 681, height: 414 });
    expect(pngSize(rsvgRender(svg, 2))).toEqual({ width: 1362, height: 828 });
  });

  it('rounds only the picture size up and translates by the padding less the box corner', () => {
    const layout = layoutOf({}, { minX: -100.5, minY: -40, maxX: 400, maxY: 260 });
    const svg = exportSvg(docFrom({ R: [] }), layout, { padding: 40 });
    expect(svg.split('\n').slice(1, 4)).toEqual([
      '<svg xmlns="http://www.w3.org/2000/svg" width="581" height="380" viewBox="0 0 581 380">',
      '  <rect width="581" height="380" fill="#FAFAF7"/>',
      '  <g transform="translate(140.5, 80)">',
    ]);
  });

  it('draws an empty layout as a picture of twice the padding; an empty background leaves its line blank', () => {
    const empty = layoutOf({}, { minX: 0, minY: 0, maxX: 0, maxY: 0 });
    expect(exportSvg(docFrom({ R: [] }), empty, { background: '' }).split('\n')).toEqual([
      '<?xml version="1.0" encoding="UTF-8"?>',
      '<svg xmlns="http://www.w3.org/2000/svg" width="80" height="80" viewBox="0 0 80 80">',
      '  ',
      '  <g transform="translate(40, 40)">',
      '    <g></g>',
      '    <g></g>',
      '  </g>',
      '</svg>',
    ]);
  });

  it('takes the dark background while boxes stay white with dark text', () => {
    const { doc, layout } = goldenMap();
    const svg = exportSvg(doc, layout, { background: '#18181B' });
    expect(svg).toContain('<rect width="681" height="414" fill="#18181B"/>');
    expect(svg).toContain('fill="#FFFFFF" stroke="#D2D2D7"');
    expect(svg).toContain('fill="#1C1C1E" font-family');
  });

  it('skips a topic without a position with its subtree, and its connector', () => {
    const { doc, layout } = goldenMap();
    layout.positions.delete('F');
    const svg = exportSvg(doc, layout);
    expect(svg).not.toContain('>F<');
    expect(svg).not.toContain('>F1<');
    expect(svg).not.toContain('M 90 218');
  });

  it.each([
    ['a remote picture', 'https://tracker.example/pixel.png'],
    ['a script URL', 'javascript:alert(1)'],
    ['a picture whose size cannot be worked out', IMAGE, 0],
  ])('writes no image element for %s', (_name, src, naturalWidth = 10) => {
    const doc = docFrom({ R: [] }, { R: { image: { src, naturalWidth, naturalHeight: 10 } } });
    const svg = exportSvg(doc, layoutOf({ R: [0, 0, 100, 40] }, { minX: 0, minY: 0, maxX: 100, maxY: 40 }));
    expect(svg).not.toContain('<image');
    expect(svg).toContain('<text x="14" y="25.759999999999998"');
  });

  it('escapes an image source that tries to leave its attribute, and drops characters XML forbids', () => {
    const src = 'data:image/png;base64,AA"/><script>alert(1)</script><x a="';
    const doc = docFrom(
      { R: [] },
      { R: { text: 'bell\u0007 and \uFFFF', icon: '<', image: { src, naturalWidth: 2, naturalHeight: 1 } } },
    );
    const svg = exportSvg(
      doc,
      layoutOf({ R: [0, 0, 240, 150] }, { minX: 0, minY: 0, maxX: 240, maxY: 150 }),
      {
        background: '"red',
      },
    );
    expect(svg).not.toContain('<script');
    expect(svg).toContain('href="data:image/png;base64,AA&quot;/&gt;&lt;script&gt;');
    expect(svg).toContain('>bell and </text>');
    expect(svg).toContain('>&lt;</text>');
    expect(svg).toContain('fill="&quot;red"');
    expect(xmllintErrors(svg)).toBe('');
    expect(pngSize(rsvgRender(svg))).toEqual({ width: 320, height: 230 });
  });

  // An SVG renderer drops a line feed in a text, which would run the two lines' words together.
  it('draws a text with line breaks on one line, its breaks as spaces', () => {
    const doc = docFrom({ R: [] }, { R: { text: 'line one\nline two\r\nthree' } });
    const svg = exportSvg(doc, layoutOf({ R: [0, 0, 240, 40] }, { minX: 0, minY: 0, maxX: 240, maxY: 40 }));
    expect(svg).toContain('>line one line two three</text>');
  });

  it('draws the laid-out sample map with one box per topic and one connector per shown child', () => {
    const doc = generateSample();
    const layout = computeLayout(doc);
    const svg = exportSvg(doc, layout);
    expect(svg.match(/<rect x=/g)).toHaveLength(layout.positions.size);
    const trees = Object.values(doc.nodes).filter((n) => n.parentId === null).length;
    expect(svg.match(/<path /g)).toHaveLength(layout.positions.size - trees);
    expect(xmllintErrors(svg)).toBe('');
    const { width, height } = pngSize(rsvgRender(svg));
    expect([width, height]).toEqual([
      Math.ceil(layout.bbox.maxX - layout.bbox.minX + 80),
      Math.ceil(layout.bbox.maxY - layout.bbox.minY + 80),
    ]);
  });

  it('draws a cyclic file once per topic without hanging', () => {
    const doc = docFrom({ R: ['A'], A: ['B'] });
    doc.nodes.B.children = ['R', 'A', 'B'];
    const svg = exportSvg(doc, computeLayout(doc));
    expect(svg.match(/<g>\n/g)).toHaveLength(3);
  });
});

describe('escapeXml', () => {
  it.each([
    [`& < > " '`, '&amp; &lt; &gt; &quot; &apos;'],
    ['plain', 'plain'],
    ['tab\tLF\nCR\r kept', 'tab\tLF\nCR\r kept'],
    ['\u0000\u0008\u000B\u000C\u001F gone', ' gone'],
    ['pair 😀 kept, lone \uD83D and \uDE00 gone', 'pair 😀 kept, lone  and  gone'],
  ])('%j', (text, escaped) => expect(escapeXml(text)).toBe(escaped));
});

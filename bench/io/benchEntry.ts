// The page side of the io benchmark: the io folder plus the subjects and one timed round per size.
import { strToU8, zipSync } from 'fflate';
import { jsPDF } from 'jspdf';
import { computeLayout, type LayoutResult } from '../../web/layout';
import { serializeDocument } from '../../web/model';
import { generateStress } from '../../web/model/stress';
import type { MapDocument } from '../../web/model/types';
import {
  exportMarkdown,
  exportOpml,
  exportPdf,
  exportSvg,
  importMarkdown,
  importOpml,
  importXmind,
  pdfPageFor,
  rasterizeSvgToDataUrl,
} from '../../web/io';
import { generateSample } from '../../web/model/sample';
import '../../web/io/testing/browserEntry';
import { repeatsFor, type PageOp } from './pageOps';

interface Subject {
  doc: MapDocument;
  layout: LayoutResult;
  markdown: string;
  opml: string;
  qvplan: string;
  xmind: Uint8Array;
}

interface WorkbookTopic {
  id: string;
  title: string;
  children?: { attached: WorkbookTopic[] };
}

/** The document as a workbook of the newer form, written the way such files are. */
function workbookOf(doc: MapDocument): Uint8Array {
  const topic = (id: string): WorkbookTopic => {
    const node = doc.nodes[id];
    const out: WorkbookTopic = { id, title: node.text };
    if (node.children.length > 0) out.children = { attached: node.children.map(topic) };
    return out;
  };
  const content = [{ id: 'sheet', class: 'sheet', title: doc.title, rootTopic: topic(doc.rootId) }];
  return zipSync({
    'content.json': strToU8(JSON.stringify(content)),
    'metadata.json': strToU8('{}'),
    'manifest.json': strToU8('{"file-entries":{"content.json":{},"metadata.json":{}}}'),
  });
}

const subjects = new Map<number, Subject>();

function prepare(size: number): { topics: number; opml: string; bytes: Record<string, number> } {
  const doc = generateStress(size);
  const subject: Subject = {
    doc,
    layout: computeLayout(doc),
    markdown: exportMarkdown(doc),
    opml: exportOpml(doc),
    qvplan: serializeDocument(doc),
    xmind: workbookOf(doc),
  };
  subjects.set(size, subject);
  return {
    topics: Object.keys(doc.nodes).length,
    opml: subject.opml,
    bytes: {
      markdown: subject.markdown.length,
      opml: subject.opml.length,
      qvplan: subject.qvplan.length,
      xmind: subject.xmind.length,
    },
  };
}

declare const gc: (() => void) | undefined;

// The page's clock ticks in tenths of a millisecond: small maps repeat the call until the time is long
// enough to read.
function timed(run: () => unknown, repeats: number): number {
  const start = performance.now();
  for (let i = 0; i < repeats; i += 1) run();
  return (performance.now() - start) / repeats;
}

/** One op on one size; the wall time per call. The caller also reads the thread's CPU time around it. */
function run(size: number, op: PageOp): number {
  const s = subjects.get(size)!;
  const calls: Record<PageOp, () => unknown> = {
    'Markdown export': () => exportMarkdown(s.doc),
    'Markdown import': () => importMarkdown(s.markdown),
    'OPML export': () => exportOpml(s.doc),
    'OPML import': () => importOpml(s.opml),
    'SVG export': () => exportSvg(s.doc, s.layout),
    'XMind import': () => importXmind(s.xmind),
    'JSON.parse of the .qvplan': () => JSON.parse(s.qvplan),
  };
  return timed(calls[op], repeatsFor(size));
}

const sample = generateSample();
const sampleLayout = computeLayout(sample);
const sampleSvg = exportSvg(sample, sampleLayout, { background: '#FFFFFF' });

/** The PDF ops on the 43-topic sample; each resolves to its wall time. */
const PDF_OPS = {
  /** The export as the flow runs it. */
  'PDF export': async () => {
    await exportPdf(sample, sampleLayout, { background: '#FFFFFF', pageMode: 'fit' });
  },
  /** The floor: the same SVG loaded and drawn on a white canvas at twice its size, and nothing else. */
  'the SVG rasterised alone': async () => {
    const url = URL.createObjectURL(new Blob([sampleSvg], { type: 'image/svg+xml;charset=utf-8' }));
    try {
      const image = new Image();
      image.src = url;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.naturalWidth * 2;
      canvas.height = image.naturalHeight * 2;
      const context = canvas.getContext('2d', { willReadFrequently: true })!;
      context.fillStyle = '#FFFFFF';
      context.fillRect(0, 0, canvas.width, canvas.height);
      context.scale(2, 2);
      context.drawImage(image, 0, 0);
      // Reading a pixel makes the canvas finish its drawing.
      context.getImageData(0, 0, 1, 1);
    } finally {
      URL.revokeObjectURL(url);
    }
  },
  /** The former way: a PNG data URL of the raster, which the writer decodes and compresses again. */
  'PDF through a PNG data URL (former)': async () => {
    const raster = await rasterizeSvgToDataUrl(sampleSvg, 2, '#FFFFFF');
    const page = pdfPageFor(raster.width, raster.height);
    const pdf = new jsPDF({
      unit: 'mm',
      format: [page.width, page.height],
      orientation: page.orientation,
      compress: true,
    });
    pdf.addImage(raster.dataUrl, 'PNG', 0, 0, page.width, page.height, undefined, 'FAST');
    pdf.output('blob');
  },
} as const;
export type PdfOp = keyof typeof PDF_OPS;

async function runPdf(op: PdfOp): Promise<number> {
  const start = performance.now();
  await PDF_OPS[op]();
  return performance.now() - start;
}

const bench = { prepare, run, runPdf, collect: () => (typeof gc === 'function' ? gc() : undefined) };
export type IoBench = typeof bench;
(window as unknown as { ioBench: IoBench }).ioBench = bench;

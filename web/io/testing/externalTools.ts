// Independent readers of the files we write, run as the programs a user would open them with.
import { execFileSync, spawnSync } from 'node:child_process';
import { createRequire } from 'node:module';

/** xmllint's complaints, empty when the text is well-formed XML. */
export function xmllintErrors(xml: string): string {
  const run = spawnSync('xmllint', ['--noout', '-'], { input: xml, encoding: 'utf8' });
  if (run.error) throw run.error;
  return run.status === 0 ? '' : run.stderr || `xmllint exited with ${run.status}`;
}

/** The SVG rendered to PNG bytes by librsvg. */
export function rsvgRender(svg: string, zoom = 1): Buffer {
  return execFileSync('rsvg-convert', ['--format=png', `--zoom=${zoom}`], { input: svg, maxBuffer: 1 << 28 });
}

/** Width and height from a PNG's header. */
export function pngSize(png: Uint8Array): { width: number; height: number } {
  const view = new DataView(png.buffer, png.byteOffset, png.byteLength);
  if (view.getUint32(0) !== 0x89504e47) throw new Error('not a PNG');
  return { width: view.getUint32(16), height: view.getUint32(20) };
}

/** A PDF page's size in points (its MediaBox times its UserUnit), read from qpdf's plain-text form of the file. */
export function pdfPageSize(file: string): { width: number; height: number; userUnit: number } {
  const text = execFileSync('qpdf', ['--qdf', '--object-streams=disable', file, '-'], {
    encoding: 'latin1',
    maxBuffer: 1 << 30,
  });
  const box = /\/MediaBox \[\s*([\d.\s]+?)\s*\]/.exec(text);
  if (!box) throw new Error('no MediaBox');
  const unit = /\/UserUnit ([\d.]+)/.exec(text);
  const userUnit = unit ? Number(unit[1]) : 1;
  const [x0, y0, x1, y1] = box[1].split(/\s+/).map(Number);
  return { width: (x1 - x0) * userUnit, height: (y1 - y0) * userUnit, userUnit };
}

export interface OpmlOutlineNode {
  text?: string;
  _note?: string;
  subs?: OpmlOutlineNode[];
}

interface OpmlPackage {
  parse(
    text: string,
    callback: (
      error: unknown,
      outline: { opml: { head: { title?: string }; body: OpmlOutlineNode } },
    ) => void,
  ): void;
}

const requireFromHere = createRequire(import.meta.url);

/** The npm OPML package's reading of a text. */
export function parseWithOpmlPackage(text: string): Promise<{ title?: string; body: OpmlOutlineNode }> {
  const opml = requireFromHere('opml') as OpmlPackage;
  return new Promise((resolve, reject) => {
    opml.parse(text, (error, outline) =>
      error ? reject(error) : resolve({ title: outline.opml.head.title, body: outline.opml.body }),
    );
  });
}

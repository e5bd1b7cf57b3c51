// The palette's picture exports drawn by the web view's own canvas and saved through the native dialog.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { inflateSync } from 'node:zlib';
import { Shell, answerFileChooser, waitFor, windowsNamed } from './driver.mjs';

let shell;
let dir;

before(async () => {
  dir = mkdtempSync(join(tmpdir(), 'sorvia-exports-'));
  shell = await new Shell().start();
  await waitFor('the map', () => shell.exec("return !!document.querySelector('.qv-canvas .qv-node')"));
});

after(async () => {
  await shell?.stop();
});

// Ctrl+K, the command's title typed into the palette, then Enter, through the page's own handlers and a little
// later, so that the save dialog the command opens cannot hold up the driver's reply.
const runPaletteCommand = (title) =>
  shell.exec(
    `const title = arguments[0];
     setTimeout(() => {
       window.dispatchEvent(new KeyboardEvent('keydown', { key: 'k', code: 'KeyK', ctrlKey: true, bubbles: true }));
       setTimeout(() => {
         const input = document.querySelector('.qv-palette__input');
         Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, title);
         input.dispatchEvent(new Event('input', { bubbles: true }));
         setTimeout(() => input.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true })), 50);
       }, 100);
     }, 50);
     return true;`,
    title,
  );

// The picture of a large map is made before the dialog opens.
async function exportThroughDialog(title, name, extension, makingMs = 30_000) {
  assert.ok(await runPaletteCommand(title));
  await waitFor('the "Save" dialog', () => windowsNamed('Save')[0], makingMs);
  await sleep(1000);
  const path = join(dir, name);
  await answerFileChooser('Save', path);
  const file = `${path}.${extension}`;
  await waitFor(`the file ${file}`, () => existsSync(file) && readFileSync(file).length > 0, 30_000);
  // The write replaces the file whole, but give a slow machine a moment after it appears.
  await sleep(300);
  return readFileSync(file);
}

test('Export PNG writes a PNG of the drawn map', async () => {
  const bytes = await exportThroughDialog('Export PNG', 'map', 'png');
  assert.equal(bytes.subarray(1, 4).toString('latin1'), 'PNG');
  const width = bytes.readUInt32BE(16);
  const height = bytes.readUInt32BE(20);
  assert.ok(width > 100 && height > 100, `${width} x ${height}`);
});

test('Export PDF writes one page that qpdf and pdfinfo accept', async () => {
  const bytes = await exportThroughDialog('Export PDF', 'map', 'pdf');
  assert.equal(bytes.subarray(0, 5).toString('latin1'), '%PDF-');
  const file = join(dir, 'map.pdf');
  execFileSync('qpdf', ['--check', file]);
  const info = execFileSync('pdfinfo', [file], { encoding: 'utf8' });
  assert.match(info, /^Pages:\s+1$/m);
});

// A map of `count` topics below one root, filled level by level with two to four children each, as the stress
// maps of the sample menu are.
function stressDocumentText(count) {
  const nodes = {};
  const meta = { createdAt: 1, updatedAt: 1 };
  const add = (id, parentId, text, extra = {}) => {
    nodes[id] = { id, parentId, text, children: [], meta, ...extra };
    if (parentId) nodes[parentId].children.push(id);
  };
  add('root', null, 'Stress');
  const queue = [];
  for (let b = 0; b < 8; b++) {
    add(`b${b}`, 'root', `Branch ${b + 1}`, { side: b < 4 ? 'right' : 'left' });
    queue.push(`b${b}`);
  }
  for (let made = 9; queue.length > 0 && made < count;) {
    const parent = queue.shift();
    for (let k = 0; k < 2 + (made % 3) && made < count; k++, made++) {
      add(`t${made}`, parent, `Topic ${made}`);
      queue.push(`t${made}`);
    }
  }
  const doc = {
    version: 1,
    id: 'stress10000doc01',
    title: 'Stress',
    rootId: 'root',
    nodes,
    connectors: [],
    layout: { mode: 'map' },
    theme: { preset: 'light' },
    meta: { ...meta, appVersion: '0.1.0' },
  };
  return JSON.stringify(doc);
}

/** Width and height from the header, after zlib has read every row of the image data. */
function decodedPngSize(png) {
  assert.deepEqual([...png.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  const width = png.readUInt32BE(16);
  const height = png.readUInt32BE(20);
  const channels = { 2: 3, 6: 4 }[png[25]];
  const idat = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at);
    if (png.toString('latin1', at + 4, at + 8) === 'IDAT') idat.push(png.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  assert.equal(inflateSync(Buffer.concat(idat)).length, height * (1 + width * channels));
  return { width, height };
}

test('PNG and PDF of a 10,000-topic map are written whole at a legible scale', async () => {
  const file = join(dir, 'stress.qvplan');
  writeFileSync(file, stressDocumentText(10_001));
  assert.ok(
    await shell.exec(
      `setTimeout(() => document.querySelector('.qv-open-menu > button').click(), 50); return true;`,
    ),
  );
  await waitFor('the Open menu', () =>
    shell.exec("return !!document.querySelector('.qv-open-menu__primary')"),
  );
  assert.ok(
    await shell.exec(
      `setTimeout(() => document.querySelector('.qv-open-menu__primary').click(), 50); return true;`,
    ),
  );
  await waitFor('the "Open" dialog', () => windowsNamed('Open')[0]);
  await sleep(1000);
  await answerFileChooser('Open', file);
  await waitFor(
    'the stress map',
    () => shell.exec("return document.querySelectorAll('.qv-tab').length === 2"),
    60_000,
  );

  const svg = (await exportThroughDialog('Export SVG', 'stress', 'svg', 120_000)).toString('utf8');
  const picture = {
    width: Number(/width="(\d+)"/.exec(svg)[1]),
    height: Number(/height="(\d+)"/.exec(svg)[1]),
  };
  const png = decodedPngSize(await exportThroughDialog('Export PNG', 'stress', 'png', 600_000));
  const scale = png.height / picture.height;
  assert.ok(scale >= 0.5 && scale < 2, `scale ${scale}`);
  assert.ok(Math.abs(png.width - picture.width * scale) <= 1, `${png.width} x ${png.height}`);

  await exportThroughDialog('Export PDF', 'stress', 'pdf', 600_000);
  const pdf = join(dir, 'stress.pdf');
  execFileSync('qpdf', ['--check', pdf], { maxBuffer: 1 << 26 });
  assert.match(execFileSync('pdfinfo', [pdf], { encoding: 'utf8' }), /^Pages:\s+1$/m);
});

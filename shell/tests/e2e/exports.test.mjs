// The palette's picture exports drawn by the web view's own canvas and saved through the native dialog.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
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

async function exportThroughDialog(title, name, extension) {
  assert.ok(await runPaletteCommand(title));
  await waitFor('the "Save" dialog', () => windowsNamed('Save')[0], 30_000);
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

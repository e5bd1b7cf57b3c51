// Where the native dialogs start: the current document's folder, else the folder last used in this run, else
// home. A name typed without a folder is taken in the folder the dialog shows, so the path it returns tells.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, mkdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Shell, answerFileChooser } from './driver.mjs';

let shell;
let root;
const documents = { multiple: false, filters: [{ name: 'Documents', extensions: ['qvplan'] }] };

function folder(name, ...files) {
  const path = join(root, name);
  mkdirSync(path, { recursive: true });
  for (const f of files) writeFileSync(join(path, f), '{}');
  return path;
}

async function answered(command, options, typed) {
  const call = await shell.begin(command, { options });
  await answerFileChooser(command === 'plugin:dialog|open' ? 'Open' : 'Save', typed);
  return (await shell.result(call)).v;
}

before(async () => {
  root = mkdtempSync(join(tmpdir(), 'sorvia-folders-'));
  shell = await new Shell({ env: { HOME: folder('home', 'in home.qvplan') } }).start();
});

after(async () => {
  await shell?.stop();
});

test('with nothing used yet the open dialog starts in the home folder', async () => {
  assert.equal(
    await answered('plugin:dialog|open', documents, 'in home.qvplan'),
    join(root, 'home', 'in home.qvplan'),
  );
});

test('then in the folder last used in this run', async () => {
  const last = folder('exports', 'in exports.qvplan');
  const md = { defaultPath: 'plan.md', filters: [{ name: 'MD', extensions: ['md'] }] };
  assert.equal(await answered('plugin:dialog|save', md, join(last, 'plan')), join(last, 'plan.md'));
  assert.equal(
    await answered('plugin:dialog|open', documents, 'in exports.qvplan'),
    join(last, 'in exports.qvplan'),
  );
  assert.equal(await answered('plugin:dialog|save', md, 'again'), join(last, 'again.md'));
});

test("a dialog for a document that has a folder starts in the document's folder", async () => {
  const maps = folder('maps', 'plan.qvplan', 'other.qvplan');
  const open = { ...documents, defaultPath: join(maps, 'plan.qvplan') };
  assert.equal(await answered('plugin:dialog|open', open, 'other.qvplan'), join(maps, 'other.qvplan'));
  const save = { defaultPath: join(maps, 'plan.opml'), filters: [{ name: 'OPML', extensions: ['opml'] }] };
  assert.equal(await answered('plugin:dialog|save', save, 'outline'), join(maps, 'outline.opml'));
  // Where it started is no grant: the document named as the default was not picked.
  const read = await shell.invoke('plugin:fs|read_file', { path: join(maps, 'plan.qvplan') });
  assert.equal(read.ok, false);
});

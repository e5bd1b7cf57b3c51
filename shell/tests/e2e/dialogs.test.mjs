// Native dialogs answered with xdotool, and the file commands on the paths they return.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, writeFileSync, readFileSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Shell, answerFileChooser, waitFor, windowsNamed, keys } from './driver.mjs';

let shell;
let dir;

function percentEncode(path) {
  return encodeURIComponent(path);
}

function bytesB64(buf) {
  return Buffer.from(buf).toString('base64');
}

before(async () => {
  dir = mkdtempSync(join(tmpdir(), 'sorvia-dialogs-'));
  shell = await new Shell().start();
});

after(async () => {
  await shell?.stop();
});

test('a read of a path never picked is forbidden, even when the file exists', async () => {
  const path = join(dir, 'existing.qvplan');
  writeFileSync(path, '{"version":1}');
  assert.deepEqual(await shell.invoke('plugin:fs|read_file', { path }), {
    ok: false,
    e: `forbidden path: ${path}`,
  });
  assert.deepEqual(await shell.invoke('plugin:fs|read_text_file', { path }), {
    ok: false,
    e: `forbidden path: ${path}`,
  });
});

test('a cancelled open dialog returns null and admits nothing', async () => {
  const path = join(dir, 'cancelled.qvplan');
  writeFileSync(path, 'x');
  const call = await shell.begin('plugin:dialog|open', {
    options: { multiple: false, filters: [{ name: 'Documents', extensions: ['qvplan'] }] },
  });
  await answerFileChooser('Open', null);
  assert.deepEqual(await shell.result(call), { ok: true, v: null });
  assert.equal((await shell.invoke('plugin:fs|read_file', { path })).ok, false);
});

test('open through the real dialog, then read the exact bytes', async () => {
  // xdotool cannot type every character into the chooser; the unit tests cover non-ASCII paths.
  const path = join(dir, 'my map (2).qvplan');
  const bytes = Buffer.from([0xef, 0xbb, 0xbf, 0x7b, 0x00, 0xff, 0x80, 0x0a, 0x7d]);
  writeFileSync(path, bytes);
  const call = await shell.begin('plugin:dialog|open', {
    options: Object.freeze({
      multiple: false,
      filters: [{ name: 'Documents', extensions: ['qvplan', 'json'] }],
    }),
  });
  await answerFileChooser('Open', path);
  assert.deepEqual(await shell.result(call), { ok: true, v: path });
  assert.deepEqual(await shell.invoke('plugin:fs|read_file', { path }), { ok: true, b64: bytesB64(bytes) });
  assert.deepEqual(await shell.invoke('plugin:fs|read_text_file', { path }), {
    ok: true,
    b64: bytesB64(bytes),
  });
});

test('save through the real dialog creates the file, a second save replaces it', async () => {
  const target = join(dir, 'saved map');
  const call = await shell.begin('plugin:dialog|save', {
    options: { defaultPath: 'ignored.qvplan', filters: [{ name: 'QVPLAN', extensions: ['qvplan'] }] },
  });
  await answerFileChooser('Save', target);
  const chosen = `${target}.qvplan`;
  assert.deepEqual(await shell.result(call), { ok: true, v: chosen });
  assert.equal(existsSync(chosen), false, 'the dialog creates no file');

  const first = 'first content, the longer one';
  const header = { path: percentEncode(chosen), options: 'undefined' };
  const wrote = await shell.run(
    `try { return await window.__SHELL_INTERNALS__.invoke('plugin:fs|write_text_file',
        new TextEncoder().encode(args[0]), { headers: args[1] }); } catch (e) { return 'error: ' + e; }`,
    first,
    header,
  );
  assert.equal(wrote, null);
  assert.equal(readFileSync(chosen, 'utf8'), first);

  const second = new Uint8Array([0x00, 0x01, 0xfe, 0xff]);
  const again = await shell.run(
    `try { return await window.__SHELL_INTERNALS__.invoke('plugin:fs|write_file', new Uint8Array(args[0]),
        { headers: { path: args[1] } }); } catch (e) { return 'error: ' + e; }`,
    Array.from(second),
    percentEncode(chosen),
  );
  assert.equal(again, null);
  assert.deepEqual(new Uint8Array(readFileSync(chosen)), second);
});

test('confirm blocks the page and returns the answer; alert does not block', async () => {
  const [main] = windowsNamed('Sorvia');
  for (const [key, expected] of [
    ['Return', true],
    ['Escape', false],
  ]) {
    await shell.exec(`window.__answer = undefined;
      setTimeout(() => { const t0 = Date.now(); window.__answer = confirm('Proceed?'); window.__waited = Date.now() - t0; }, 0);`);
    const dialog = await waitFor('the question', () => windowsNamed('Sorvia').find((id) => id !== main));
    await new Promise((r) => setTimeout(r, 400));
    keys(dialog, key);
    const answer = await waitFor('the answer', () =>
      shell.exec('return window.__answer === undefined ? null : [window.__answer, window.__waited]'),
    );
    assert.equal(answer[0], expected);
    assert.ok(answer[1] >= 300, 'the page waited for the answer');
  }

  const returnedAt = await shell.exec("const t0 = Date.now(); alert('Saved'); return Date.now() - t0");
  assert.ok(returnedAt < 300);
  const message = await waitFor('the message', () => windowsNamed('Sorvia').find((id) => id !== main));
  await new Promise((r) => setTimeout(r, 400));
  keys(message, 'Return');
  await waitFor('the message to close', () => windowsNamed('Sorvia').length === 1);
});

test('the reply to a call of a page since reloaded reaches no page, and the new page is warned', async () => {
  const path = join(dir, 'picked after the reload.qvplan');
  writeFileSync(path, '{"version":1}');
  await shell.begin('plugin:dialog|open', {
    options: { multiple: false, filters: [{ name: 'Documents', extensions: ['qvplan'] }] },
  });
  await waitFor('the open dialog', () => windowsNamed('Open').length === 1);
  await shell.exec('window.__oldPage = true; setTimeout(() => location.reload(), 0);');
  await waitFor('the reloaded page', async () => {
    try {
      return await shell.exec(
        "return document.readyState === 'complete' && window.__oldPage === undefined && !!window.__SHELL_INTERNALS__",
      );
    } catch {
      return false;
    }
  });
  await shell.exec(`window.__warnings = [];
    const warn = console.warn;
    console.warn = (...args) => { window.__warnings.push(args.map(String).join(' ')); warn.apply(console, args); };`);

  await answerFileChooser('Open', path);
  const [warning] = await waitFor('the warning', () =>
    shell.exec('return window.__warnings.length ? window.__warnings : null'),
  );
  assert.match(warning, /plugin:dialog\|open/);
  assert.match(warning, /reloaded/);
  assert.ok(!warning.includes('picked after the reload'), 'the warning holds no argument or result');
  await new Promise((r) => setTimeout(r, 300));
  assert.equal(
    await shell.exec('return window.__calls === undefined'),
    true,
    'the new page received nothing',
  );
  assert.deepEqual(await shell.invoke('plugin:window|title', {}), { ok: true, v: 'Sorvia' });
});

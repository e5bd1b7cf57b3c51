// The page in the real window: served from the table under its policy, which the web view enforces.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { Shell, windowName } from './driver.mjs';

let shell;
let plainHits = 0;
let plain;

before(async () => {
  plain = createServer((_req, res) => {
    plainHits++;
    res.end('plain');
  });
  await new Promise((r) => plain.listen(0, '127.0.0.1', r));
  // Arguments are not read: these would change the display and the page if anything parsed them.
  shell = await new Shell({ args: ['--display=:4242', '--name=Other', 'https://example.com/'] }).start();
});

after(async () => {
  await shell?.stop();
  plain?.close();
});

test('the page document comes from the table with the policy header and its script hashes', async () => {
  const r = await shell.run(`
    const res = await fetch('/index.html');
    const scripts = [...document.scripts].map((s) => s.src);
    return { status: res.status, type: res.headers.get('content-type'), csp: res.headers.get('content-security-policy'),
             scripts, shell: typeof window.__SHELL_INTERNALS__.invoke };`);
  assert.equal(r.status, 200);
  assert.match(r.type, /^text\/html/);
  const scriptSrc = r.csp.split('; ').find((d) => d.startsWith('script-src '));
  const sources = scriptSrc.split(' ').slice(1);
  assert.equal(sources[0], "'self'");
  assert.equal(sources.filter((s) => s === "'self'").length, 1);
  assert.ok(sources.length >= 2, 'at least one script hash');
  for (const s of sources.slice(1)) assert.match(s, /^'sha256-[A-Za-z0-9+/]{43}='$/);
  assert.ok(r.csp.includes("connect-src 'self' https://*"));
  assert.ok(r.scripts.every((s) => s.startsWith('sorvia://app.localhost/')));
  assert.equal(r.shell, 'function');
});

test('the policy is enforced: no inline script, no eval, no plain-http fetch', async () => {
  const r = await shell.run(
    `
    const s = document.createElement('script');
    s.textContent = 'window.__inlineRan = true';
    document.head.appendChild(s);
    let evalError = null;
    try { eval('1 + 1'); } catch (e) { evalError = e.name; }
    let fetchError = null;
    try { await fetch('http://127.0.0.1:' + args[0] + '/'); } catch (e) { fetchError = e.name; }
    const img = new Image();
    const loaded = await new Promise((resolve) => {
      img.onload = () => resolve(true); img.onerror = () => resolve(false);
      img.src = 'http://127.0.0.1:' + args[0] + '/picture.png';
    });
    return { inline: window.__inlineRan === true, evalError, fetchError, foreignImage: loaded };`,
    plain.address().port,
  );
  assert.deepEqual(r, {
    inline: false,
    evalError: 'EvalError',
    fetchError: 'TypeError',
    foreignImage: false,
  });
  assert.equal(plainHits, 0, 'nothing reached the plain-http server');
});

test('the window title stays the product name', async () => {
  const id = await shell.mainWindow();
  assert.equal(windowName(id), 'Sorvia');
  await shell.exec("document.title = 'Some document'");
  await new Promise((r) => setTimeout(r, 300));
  assert.equal(windowName(id), 'Sorvia');
  assert.deepEqual(await shell.invoke('plugin:window|title'), { ok: true, v: 'Sorvia' });
});

test('navigation away from the page and new windows are refused', async () => {
  const before = await shell.exec('return location.href');
  const opened = await shell.exec("return window.open('https://example.com/') === null");
  await shell.exec("location.href = 'https://example.com/'");
  await new Promise((r) => setTimeout(r, 500));
  assert.equal(await shell.exec('return location.href'), before);
  assert.equal(opened, true);
});

test('bridge refusals: grants, unknown commands, wrong key', async () => {
  assert.deepEqual(await shell.invoke('plugin:fs|remove', { path: '/tmp/x' }), {
    ok: false,
    e: 'Command plugin:fs|remove not allowed by ACL',
  });
  assert.deepEqual(await shell.invoke('plugin:window|set_title', { title: 'x' }), {
    ok: false,
    e: 'Command plugin:window|set_title not allowed by ACL',
  });
  assert.deepEqual(await shell.invoke('plugin:fs|exists', { path: '/tmp' }), {
    ok: false,
    e: 'Command plugin:fs|exists not found',
  });
  // A frame with a wrong key is never answered: the channel's own reply carries nothing.
  const wrong = await shell.run(`
    const frame = JSON.stringify({ k: 'wrong-key-0123456789', c: 'plugin:window|title', a: '{}', h: {}, b: null });
    return String(await window.webkit.messageHandlers.shell.postMessage(frame));`);
  assert.equal(wrong, 'undefined');
  assert.match(shell.stderr, /rejected a bridge call with an invalid invoke key/);
  assert.doesNotMatch(shell.stderr, /wrong-key/);
});

// Processes below `root`, from /proc.
function descendants(root) {
  const children = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const ppid = readFileSync(`/proc/${entry}/stat`, 'utf8').split(') ')[1].split(' ')[1];
      children.set(ppid, [...(children.get(ppid) ?? []), entry]);
    } catch {
      // gone meanwhile
    }
  }
  const out = [];
  for (let todo = [String(root)]; todo.length > 0;) {
    const pid = todo.pop();
    out.push(pid);
    todo.push(...(children.get(pid) ?? []));
  }
  return out;
}

test("file bytes go through the bytes port, under the same checks, out of the page's reach", async () => {
  const raw = await shell.run(`
    const call = (cmd, body) => window.__SHELL_INTERNALS__.invoke(cmd, body).then((v) => ({ v }), (e) => ({ e }));
    return [await call('plugin:fs|remove', new Uint8Array([1])), await call('plugin:fs|write_file', new Uint8Array([1])),
      '__SHELL_BYTES_PORT__' in window];`);
  assert.deepEqual(raw, [
    { e: 'Command plugin:fs|remove not allowed by ACL' },
    { e: 'missing file path' },
    false,
  ]);
  // The page's web process carries the port's extension.
  const launcher = execFileSync('pgrep', ['-f', `${shell.dir}/launch.sh`], { encoding: 'utf8' })
    .trim()
    .split('\n')[0];
  const loaded = descendants(launcher).some((pid) => {
    try {
      return readFileSync(`/proc/${pid}/maps`, 'utf8').includes('libsorvia-bytes-port.so');
    } catch {
      return false;
    }
  });
  assert.ok(loaded, 'no web process of this run has the bytes port loaded');
});

test('a file URL that names a path which is not UTF-8 is answered, for reads and writes alike', async () => {
  const answer = { ok: false, e: 'forbidden path: /tmp/\uFFFD' };
  assert.deepEqual(await shell.invoke('plugin:fs|read_file', { path: 'file:///tmp/%FF' }), answer);
  assert.deepEqual(await shell.invoke('plugin:fs|read_text_file', { path: 'file:///tmp/%FF' }), answer);
  const wrote = await shell.run(
    `try { return await window.__SHELL_INTERNALS__.invoke('plugin:fs|write_file', new Uint8Array([104, 105]),
        { headers: { path: encodeURIComponent('file:///tmp/%FF') } }); } catch (e) { return { e }; }`,
  );
  assert.deepEqual(wrote, { e: answer.e });
});

test('credentials round trip through the Secret Service', async () => {
  const name = `e2e-${Date.now()}`;
  assert.deepEqual(await shell.invoke('plugin:credentials|get', { name }), { ok: true, v: null });
  assert.deepEqual(await shell.invoke('plugin:credentials|set', { name, secret: 'sk-e2e' }), {
    ok: true,
    v: null,
  });
  assert.deepEqual(await shell.invoke('plugin:credentials|get', { name }), { ok: true, v: 'sk-e2e' });
  assert.deepEqual(await shell.invoke('plugin:credentials|delete', { name }), { ok: true, v: null });
  assert.deepEqual(await shell.invoke('plugin:credentials|get', { name }), { ok: true, v: null });
});

// The assistant in the desktop program: the key goes to the session's Secret Service and comes back after
// a restart, replies stream from a loopback HTTPS service whose certificate only the test build trusts,
// and the key shows up nowhere it must not.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { lstatSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:https';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { Shell, startAnsweringRecovery, waitFor, windowsNamed, xdotool } from './driver.mjs';

const KEY = 'sk-desktop-LEAK-93b2e1';
// The page's policy admits https on the default port only; 127.0.0.2 keeps clear of the browser tests.
const HOST = '127.0.0.2';

const folder = mkdtempSync(join(tmpdir(), 'sorvia-ai-shell-'));
execFileSync(
  'openssl',
  [
    ...['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-days', '2', '-subj', `/CN=${HOST}`],
    ...['-keyout', join(folder, 'key.pem'), '-out', join(folder, 'cert.pem')],
    ...['-addext', `subjectAltName=IP:${HOST}`],
  ],
  { stdio: 'ignore' },
);

// The regular files below a folder whose bytes hold the text (sockets and links are not the program's data).
function filesHolding(dir, text) {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    const stat = lstatSync(path);
    if (stat.isDirectory()) return filesHolding(path, text);
    return stat.isFile() && readFileSync(path).includes(text) ? [path] : [];
  });
}

const sse = (content) => `data: ${JSON.stringify({ choices: [{ delta: { content } }] })}\n\n`;
const requests = [];
const server = createServer(
  { key: readFileSync(join(folder, 'key.pem')), cert: readFileSync(join(folder, 'cert.pem')) },
  async (req, res) => {
    const cors = {
      'Access-Control-Allow-Origin': '*',
      'Access-Control-Allow-Methods': 'POST, OPTIONS',
      'Access-Control-Allow-Headers': 'authorization, content-type',
    };
    if (req.method === 'OPTIONS') return res.writeHead(204, cors).end();
    let body = '';
    for await (const part of req) body += part;
    const bearer = (req.headers.authorization ?? '').replace(/^Bearer /, '');
    requests.push({ path: req.url, bearer, body });
    if (req.url.startsWith('/s/echo/')) {
      res.writeHead(401, { ...cors, 'Content-Type': 'application/json' });
      return res.end(JSON.stringify({ error: { message: `Incorrect API key provided: ${bearer}` } }));
    }
    res.writeHead(200, { ...cors, 'Content-Type': 'text/event-stream' });
    res.flushHeaders();
    for (const piece of ['["Desk', 'top one", "Desktop', ' two"]']) {
      res.write(sse(piece));
      await new Promise((ok) => setTimeout(ok, 20));
    }
    res.end('data: [DONE]\n\n');
  },
);
await new Promise((ok, fail) => server.once('error', fail).listen(443, HOST, ok));
process.env.SORVIA_TEST_TRUST_CERT = join(folder, 'cert.pem');
process.env.SORVIA_TEST_TRUST_HOST = HOST;

const dataRoot = join(folder, 'xdg');
const shells = [];
after(async () => {
  for (const shell of shells) await shell.stop();
  server.close();
  rmSync(folder, { recursive: true, force: true });
});

// Page helpers: keys on the window as the key table hears them, fields filled as React sees typing.
const PAGE_HELPERS = `
  window.__t = {
    key(key, mods) { window.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...mods })); },
    fill(sel, value) {
      const el = document.querySelector(sel);
      Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(el, value);
      el.dispatchEvent(new Event('input', { bubbles: true }));
    },
    click(sel) { document.querySelector(sel).click(); },
    selectRoot() {
      const box = document.querySelector('.qv-node.is-root');
      box.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true, button: 0, isPrimary: true, pointerId: 1 }));
      window.dispatchEvent(new PointerEvent('pointerup', { bubbles: true, button: 0, isPrimary: true, pointerId: 1 }));
    },
    text(sel) { return document.querySelector(sel)?.textContent ?? null; },
  };
  window.__log = [];
  for (const level of ['log', 'info', 'warn', 'error', 'debug']) {
    const original = console[level].bind(console);
    console[level] = (...args) => { window.__log.push(args.map(String).join(' ')); original(...args); };
  }
  return true;`;

async function startShell(options = { dataRoot }) {
  const shell = await new Shell(options).start();
  shells.push(shell);
  return preparePage(shell);
}

async function preparePage(shell) {
  await waitFor('the map', () => shell.exec("return !!document.querySelector('.qv-canvas .qv-node')"));
  await shell.run(PAGE_HELPERS);
  return shell;
}

const page = (shell, body, ...args) => shell.run(`const t = window.__t; ${body}`, ...args);
const textOf = (shell, selector) => page(shell, 'return t.text(args[0]);', selector);

async function runExpand(shell) {
  await page(shell, "t.selectRoot(); t.key('j', { ctrlKey: true }); return true;");
  await waitFor('the popover', () => textOf(shell, '.qv-ai-popover__title'));
  await page(shell, "t.click('.qv-ai-popover__action'); return true;");
}

async function configure(shell, endpoint) {
  await page(shell, "t.key('I', { ctrlKey: true, shiftKey: true }); return true;");
  await waitFor('the settings dialog', () => textOf(shell, '.qv-ai-settings__status'));
  await page(shell, "t.click('.qv-ai-settings__add'); return true;");
  await page(shell, "t.fill('#qv-ai-endpoint', args[0]); return true;", endpoint);
  await page(shell, "t.fill('#qv-ai-key', args[0]); return true;", KEY);
  await waitFor('the provider to be ready', async () =>
    /is-ready/.test(await shell.exec("return document.querySelector('.qv-ai-settings__status').className")),
  );
  await page(shell, "t.key('I', { ctrlKey: true, shiftKey: true }); return true;");
}

test('the shipped program refuses the certificate the test build trusts', async () => {
  const shipped = await startShell({
    dataRoot: join(folder, 'shipped'),
    binary: process.env.SORVIA_SHIPPED_BIN,
  });
  const before = requests.length;
  await configure(shipped, `https://${HOST}/s/topics`);
  await runExpand(shipped);
  const line = await waitFor('the refusal', async () => {
    const text = (await textOf(shipped, '.qv-ai-popover__status')) ?? '';
    return text.includes('✗') ? text : null;
  });
  assert.match(line, /Network error/);
  assert.equal(requests.length, before);
  assert.equal(await shipped.close(), 0);
});

test('the key is kept in the Secret Service and a streamed expansion arrives over HTTPS', async () => {
  const first = await startShell();
  await configure(first, `https://${HOST}/s/topics`);
  await runExpand(first);
  await waitFor('the added topics', async () =>
    /Added 2/.test((await textOf(first, '.qv-ai-popover__status')) ?? ''),
  );
  assert.equal(requests.at(-1).bearer, KEY);
  // Let the credential write land before the window goes; the added topics are unsaved, so closing asks.
  await new Promise((ok) => setTimeout(ok, 500));
  assert.equal(await first.close({ answer: 'Return' }), 0);

  // A new start reads the key back from the keyring: the provider is ready and the service sees it. The
  // expansion left an autosave behind, so the start first asks about recovering it: Cancel.
  const second = await startAnsweringRecovery({ dataRoot }, 'Escape', shells);
  await preparePage(second);
  const before = requests.length;
  await runExpand(second);
  await waitFor('the added topics after a restart', async () =>
    /Added 2/.test((await textOf(second, '.qv-ai-popover__status')) ?? ''),
  );
  assert.equal(requests.length, before + 1);
  assert.equal(requests.at(-1).bearer, KEY);
  const stored = await second.exec("return localStorage.getItem('qv_plan:ai:v1')");
  assert.match(stored, /s\/topics/);
  assert.ok(!stored.includes(KEY));

  // A service that echoes the key: the page shows it masked.
  await page(second, "t.key('Escape'); t.key('I', { ctrlKey: true, shiftKey: true }); return true;");
  await waitFor('the settings dialog', () => textOf(second, '.qv-ai-settings__status'));
  await page(second, "t.fill('#qv-ai-endpoint', args[0]); return true;", `https://${HOST}/s/echo`);
  await page(second, "t.key('I', { ctrlKey: true, shiftKey: true }); return true;");
  await runExpand(second);
  const failure = await waitFor('the error', async () => {
    const line = (await textOf(second, '.qv-ai-popover__status')) ?? '';
    return line.includes('✗') ? line : null;
  });
  assert.match(failure, /\*\*\*/);
  assert.equal(requests.at(-1).bearer, KEY);

  // With the dialog open its password field holds the key: the one place it may show.
  await page(second, "t.key('Escape'); t.key('I', { ctrlKey: true, shiftKey: true }); return true;");
  await waitFor(
    'the key field',
    async () => (await second.exec("return document.querySelector('#qv-ai-key')?.value")) === KEY,
  );
  const places = await second.exec(
    `
    const key = arguments[0]; const found = [];
    for (const el of document.querySelectorAll('*')) {
      const password = el instanceof HTMLInputElement && el.type === 'password';
      for (const attr of el.attributes) if (!(password && attr.name === 'value') && attr.value.includes(key)) found.push(el.tagName + '[' + attr.name + ']');
      if (el instanceof HTMLInputElement && !password && el.value.includes(key)) found.push(el.tagName + '.value');
    }
    if (document.body.innerText.includes(key)) found.push('text');
    if (JSON.stringify(Object.entries(localStorage)).includes(key)) found.push('localStorage');
    if (window.__log.join('\\n').includes(key)) found.push('console');
    return found;`,
    KEY,
  );
  assert.deepEqual(places, []);
  assert.equal(await second.close({ answer: 'Return' }), 0);

  for (const shell of shells) assert.ok(!shell.stderr.includes(KEY), 'the key reached standard error');
  // Every file the program wrote: its data, cache and configuration folders.
  assert.deepEqual(filesHolding(dataRoot, KEY), []);
});

// A session bus of its own that offers no Secret Service: no keyring answers there. With `prompts`, it
// starts the desktop's keyring prompter on this display when a keyring asks for it.
async function busWithoutKeyring({ prompts = false } = {}) {
  const config = join(folder, `bare-session${prompts ? '-prompts' : ''}.conf`);
  const services = join(folder, 'services');
  if (prompts) {
    mkdirSync(services, { recursive: true });
    writeFileSync(
      join(services, 'org.gnome.keyring.SystemPrompter.service'),
      '[D-BUS Service]\nName=org.gnome.keyring.SystemPrompter\nExec=/usr/libexec/gcr-prompter\n',
    );
  }
  writeFileSync(
    config,
    `<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=${folder}</listen>
  <auth>EXTERNAL</auth>
  ${prompts ? `<servicedir>${services}</servicedir>` : ''}
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
`,
  );
  const daemon = spawn('dbus-daemon', ['--config-file', config, '--nofork', '--print-address=1'], {
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  let printed = '';
  daemon.stdout.on('data', (part) => (printed += part));
  const address = await waitFor('the bus address', () => printed.split('\n').length > 1 && printed.trim());
  return { address, stop: () => daemon.kill() };
}

const keyringNotice = (shell) => textOf(shell, '.qv-ai-form__keyring');

test('with no keyring the settings say the key is kept for this run only, and again at the next start', async () => {
  const bus = await busWithoutKeyring();
  try {
    const options = { dataRoot: join(folder, 'no-keyring'), env: { DBUS_SESSION_BUS_ADDRESS: bus.address } };
    const first = await startShell(options);
    await page(first, "t.key('I', { ctrlKey: true, shiftKey: true }); return true;");
    await waitFor('the settings dialog', () => textOf(first, '.qv-ai-settings__status'));
    await page(first, "t.click('.qv-ai-settings__add'); return true;");
    await page(first, "t.fill('#qv-ai-endpoint', args[0]); return true;", `https://${HOST}/s/topics`);
    await page(first, "t.fill('#qv-ai-key', args[0]); return true;", KEY);
    const said = await waitFor('the keyring notice', () => keyringNotice(first));
    assert.match(said, /No keyring answers on this desktop: the API key is kept for this run only/);
    assert.equal(await textOf(first, '.qv-ai-settings__status'), 'Ready for this run');
    assert.equal(await first.close(), 0);

    const second = await startShell(options);
    await page(second, "t.key('I', { ctrlKey: true, shiftKey: true }); return true;");
    await waitFor('the keyring notice after a restart', () => keyringNotice(second));
    assert.equal(await textOf(second, '.qv-ai-settings__status'), 'Not configured');
    assert.equal(await second.close(), 0);

    // Kept nowhere else instead.
    assert.deepEqual(filesHolding(options.dataRoot, KEY), []);
    for (const shell of [first, second]) assert.ok(!shell.stderr.includes(KEY));
  } finally {
    bus.stop();
  }
});

// The same bus with a keyring of its own, locked; unless `prompts`, the bus offers no prompt to unlock it.
async function busWithLockedKeyring({ prompts = false } = {}) {
  const bus = await busWithoutKeyring({ prompts });
  const runtime = mkdtempSync(join(folder, 'keyring-run-'));
  const env = {
    ...process.env,
    DBUS_SESSION_BUS_ADDRESS: bus.address,
    XDG_DATA_HOME: mkdtempSync(join(folder, 'keyring-data-')),
    XDG_RUNTIME_DIR: runtime,
  };
  execFileSync('gnome-keyring-daemon', ['--unlock', '--components=secrets'], {
    input: 'sorvia-locked',
    env,
    stdio: ['pipe', 'ignore', 'ignore'],
  });
  const secrets = [
    '--session',
    '--print-reply',
    '--dest=org.freedesktop.secrets',
    '/org/freedesktop/secrets',
  ];
  await waitFor('the keyring on the bus', () => {
    try {
      const reply = execFileSync(
        'dbus-send',
        [...secrets, 'org.freedesktop.Secret.Service.ReadAlias', 'string:default'],
        { env, encoding: 'utf8' },
      );
      return reply.includes('/collection/login');
    } catch {
      return false;
    }
  });
  execFileSync(
    'dbus-send',
    [
      ...secrets,
      'org.freedesktop.Secret.Service.Lock',
      'array:objpath:/org/freedesktop/secrets/collection/login',
    ],
    { env, stdio: 'ignore' },
  );
  return { ...bus, env };
}

test('with a locked keyring and no way to unlock it, the settings say it is locked', async () => {
  const bus = await busWithLockedKeyring();
  try {
    const shell = await startShell({
      dataRoot: join(folder, 'locked-keyring'),
      env: { DBUS_SESSION_BUS_ADDRESS: bus.address },
    });
    await page(shell, "t.key('I', { ctrlKey: true, shiftKey: true }); return true;");
    await waitFor('the settings dialog', () => textOf(shell, '.qv-ai-settings__status'));
    await page(shell, "t.click('.qv-ai-settings__add'); return true;");
    await page(shell, "t.fill('#qv-ai-key', args[0]); return true;", KEY);
    const said = await waitFor('the keyring notice', () => keyringNotice(shell));
    assert.match(said, /The keyring is locked: the API key is kept for this run only/);
    assert.equal(await textOf(shell, '.qv-ai-settings__status'), 'Ready for this run');
    assert.equal(await shell.close(), 0);
    assert.ok(!shell.stderr.includes(KEY));
  } finally {
    bus.stop();
  }
});

// The unlock prompt takes the keyboard: were the key written as it is typed, the rest of it would go there.
test('with a locked keyring the unlock prompt comes once the key is typed and its field left', async () => {
  const bus = await busWithLockedKeyring({ prompts: true });
  try {
    const shell = await startShell({
      dataRoot: join(folder, 'prompted-keyring'),
      env: { DBUS_SESSION_BUS_ADDRESS: bus.address },
    });
    const main = await shell.mainWindow();
    xdotool('mousemove', '--window', main, '600', '400');
    xdotool('windowfocus', '--sync', main);
    await page(shell, "t.key('I', { ctrlKey: true, shiftKey: true }); return true;");
    await waitFor('the settings dialog', () => textOf(shell, '.qv-ai-settings__status'));
    await page(
      shell,
      "t.click('.qv-ai-settings__add'); document.querySelector('#qv-ai-key').focus(); return true;",
    );
    xdotool('type', '--delay', '60', KEY);
    await sleep(1000);
    assert.deepEqual(windowsNamed('Unlock Login Keyring'), [], 'no prompt while the key is typed');
    assert.equal(await shell.exec("return document.querySelector('#qv-ai-key').value"), KEY);

    xdotool('key', 'Tab');
    const prompt = await waitFor('the unlock prompt', () => windowsNamed('Unlock Login Keyring')[0]);
    xdotool('windowfocus', '--sync', prompt);
    xdotool('type', '--delay', '30', 'sorvia-locked');
    xdotool('key', 'Return');
    const id = await shell.exec(
      "return JSON.parse(localStorage.getItem('qv_plan:ai:v1')).providers.at(-1).id",
    );
    const stored = await waitFor('the key in the keyring', () => {
      try {
        return execFileSync('secret-tool', ['lookup', 'name', `ai-provider/${id}`], {
          env: bus.env,
          encoding: 'utf8',
        });
      } catch {
        return null;
      }
    });
    assert.equal(stored, KEY);
    assert.equal(await keyringNotice(shell), null);
    assert.equal(await shell.close(), 0);
  } finally {
    bus.stop();
  }
});

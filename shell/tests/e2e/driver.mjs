// Drives the real executable through WebKitWebDriver (automation switch on) and answers native dialogs
// with xdotool. Used by the end-to-end tests and the shell benchmark.
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync, readFileSync, existsSync, chmodSync, mkdirSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

export const APP_ORIGIN = 'sorvia://app.localhost';

const bin = process.env.SORVIA_BIN;
const closer = process.env.SORVIA_CLOSE_WINDOW;

export async function waitFor(what, check, timeoutMs = 20000, stepMs = 100) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(stepMs);
  }
}

function freePort() {
  return new Promise((resolve, reject) => {
    const srv = createServer();
    srv.listen(0, '127.0.0.1', () => {
      const { port } = srv.address();
      srv.close(() => resolve(port));
    });
    srv.on('error', reject);
  });
}

export function xdotool(...args) {
  return execFileSync('xdotool', args, { encoding: 'utf8' }).trim();
}

// Top-level windows whose name matches the regular expression exactly, mapped ones only.
export function windowsNamed(name) {
  try {
    return xdotool('search', '--onlyvisible', '--name', `^${name}$`).split('\n').filter(Boolean);
  } catch {
    return [];
  }
}

export function windowName(id) {
  return xdotool('getwindowname', id);
}

// Types into a window after giving it the keyboard focus (there is no window manager under Xvfb).
export function keys(id, ...sequence) {
  // With no window manager the keyboard may follow the pointer, so put it there too.
  xdotool('mousemove', '--window', id, '20', '20');
  xdotool('windowfocus', '--sync', id);
  for (const step of sequence) {
    if (step.type !== undefined) xdotool('type', '--delay', '8', step.type);
    else xdotool('key', '--clearmodifiers', step);
  }
}

// A file chooser opened by the page: type the path into its location field and accept, or cancel.
export async function answerFileChooser(title, path) {
  let id;
  // The chooser may still be mapping its window when it is first seen.
  await waitFor(`the "${title}" dialog to take keys`, async () => {
    [id] = windowsNamed(title);
    if (!id) return false;
    await sleep(300);
    try {
      if (path === null) keys(id, 'Escape');
      else keys(id, 'ctrl+l', { type: path });
      return true;
    } catch {
      return false;
    }
  });
  // The location field may pop up completions that take the first Return for themselves.
  for (let attempt = 0; attempt < 4 && windowsNamed(title).includes(id); attempt++) {
    await sleep(400);
    if (path === null) continue;
    try {
      keys(id, 'Return');
    } catch {
      // closed meanwhile
    }
  }
  await waitFor(`the "${title}" dialog to close`, () => !windowsNamed(title).includes(id));
  return id;
}

// The chooser takes typed keys only once it has settled after mapping.
export async function answerSettledChooser(title, path) {
  await waitFor(`the "${title}" dialog`, () => windowsNamed(title)[0]);
  await sleep(1000);
  await answerFileChooser(title, path);
}

// A document of `nodes` as the program saves it, in the light theme and the map layout.
export function mapDocument({ id, title, rootId, nodes }) {
  return {
    version: 1,
    id,
    title,
    rootId,
    nodes,
    connectors: [],
    layout: { mode: 'map' },
    theme: { preset: 'light' },
    meta: { createdAt: 1, updatedAt: 1, appVersion: '0.1.0' },
  };
}

// The text of a map of `notes.length` topics under one root, each topic holding one of the notes.
export function mapWithNotes({ id, title, notes }) {
  const node = (nodeId, parentId, text, children, note) => ({
    id: nodeId,
    parentId,
    text,
    children,
    ...(note === undefined ? {} : { note }),
    meta: { createdAt: 1, updatedAt: 1 },
  });
  const ids = notes.map((_, i) => `n_note${String(i).padStart(6, '0')}`);
  const nodes = { n_root000001: node('n_root000001', null, title, ids) };
  for (const [i, nodeId] of ids.entries())
    nodes[nodeId] = node(nodeId, 'n_root000001', `Topic ${i}`, [], notes[i]);
  return JSON.stringify(mapDocument({ id, title, rootId: 'n_root000001', nodes }));
}

export class Shell {
  // `pageMs`: how long the page may take to load, more where the program runs under a tool.
  constructor({ dataRoot, args = [], binary = bin, env = {}, pageMs = 20000 } = {}) {
    this.args = args;
    this.pageMs = pageMs;
    this.binary = binary;
    this.env = env;
    this.dir = mkdtempSync(join(tmpdir(), 'sorvia-e2e-'));
    this.dataRoot = dataRoot ?? join(this.dir, 'xdg');
    mkdirSync(this.dataRoot, { recursive: true });
  }

  get stderr() {
    return existsSync(join(this.dir, 'stderr')) ? readFileSync(join(this.dir, 'stderr'), 'utf8') : '';
  }

  exitCode() {
    const f = join(this.dir, 'exit');
    return existsSync(f) ? Number(readFileSync(f, 'utf8').trim()) : null;
  }

  startedAtNs() {
    return BigInt(readFileSync(join(this.dir, 'start'), 'utf8').trim());
  }

  async start() {
    if (!this.binary) throw new Error('SORVIA_BIN is not set');
    const wrapper = join(this.dir, 'launch.sh');
    writeFileSync(
      wrapper,
      `#!/bin/sh\ndate +%s%N > '${this.dir}/start'\n'${this.binary}' "$@" 2> '${this.dir}/stderr'\necho $? > '${this.dir}/exit'\n`,
    );
    chmodSync(wrapper, 0o755);
    this.port = await freePort();
    this.driver = spawn('WebKitWebDriver', [`--port=${this.port}`], {
      stdio: 'ignore',
      env: {
        ...process.env,
        ...this.env,
        SORVIA_AUTOMATION: 'true',
        XDG_DATA_HOME: join(this.dataRoot, 'data'),
        XDG_CACHE_HOME: join(this.dataRoot, 'cache'),
        XDG_CONFIG_HOME: join(this.dataRoot, 'config'),
      },
    });
    await waitFor('the web driver', async () => {
      try {
        return (await fetch(`http://127.0.0.1:${this.port}/status`)).ok;
      } catch {
        return false;
      }
    });
    const created = await this.request('POST', '/session', {
      capabilities: {
        alwaysMatch: {
          unhandledPromptBehavior: 'ignore',
          'webkitgtk:browserOptions': { binary: wrapper, args: this.args },
        },
      },
    });
    this.session = created.sessionId;
    await waitFor(
      'the page',
      async () => {
        const state = await this.exec('return [location.origin, document.readyState]');
        return state[0] === APP_ORIGIN && state[1] === 'complete';
      },
      this.pageMs,
    );
    return this;
  }

  async request(method, path, body) {
    const r = await fetch(`http://127.0.0.1:${this.port}${path}`, {
      method,
      headers: { 'content-type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const json = await r.json();
    if (json.value && json.value.error) throw new Error(`${json.value.error}: ${json.value.message}`);
    return json.value;
  }

  exec(script, ...args) {
    return this.request('POST', `/session/${this.session}/execute/sync`, { script, args });
  }

  // Runs `body` (which may await) in the page and returns what it returns.
  run(body, ...args) {
    const script = `const done = arguments[arguments.length - 1];
      (async (...args) => { ${body} })(...Array.from(arguments).slice(0, -1))
        .then((v) => done({ ok: true, v }), (e) => done({ ok: false, e: String(e) }));`;
    return this.request('POST', `/session/${this.session}/execute/async`, { script, args }).then((r) => {
      if (!r.ok) throw new Error(`page script failed: ${r.e}`);
      return r.v;
    });
  }

  // One bridge call; raw results come back as Base64 so that the exact bytes can be compared.
  invoke(command, args, headers) {
    return this.run(
      `try {
        const v = await window.__SHELL_INTERNALS__.invoke(args[0], args[1] ?? undefined, { headers: args[2] ?? {} });
        if (v instanceof ArrayBuffer) {
          let s = ''; const b = new Uint8Array(v);
          for (let i = 0; i < b.length; i += 0x8000) s += String.fromCharCode(...b.subarray(i, i + 0x8000));
          return { ok: true, b64: btoa(s) };
        }
        return { ok: true, v };
      } catch (e) { return { ok: false, e }; }`,
      command,
      args ?? null,
      headers ?? null,
    );
  }

  // Starts a call without waiting, for calls that wait on a native dialog; `result(id)` reads it later.
  async begin(command, args) {
    const id = `c${Math.random().toString(36).slice(2)}`;
    await this.exec(
      `const [id, cmd, a] = arguments; window.__calls = window.__calls || {};
       window.__SHELL_INTERNALS__.invoke(cmd, a).then((v) => { window.__calls[id] = { ok: true, v }; },
         (e) => { window.__calls[id] = { ok: false, e }; });`,
      id,
      command,
      args,
    );
    return id;
  }

  result(id) {
    return waitFor(`the reply of ${id}`, () =>
      this.exec('return (window.__calls || {})[arguments[0]] || null', id),
    );
  }

  // Stores the items in the page's local storage and loads the page again, so its start reads them.
  async reloadWithStorage(items) {
    await this.exec(
      `window.__beforeReload = true;
       for (const [key, value] of Object.entries(arguments[0])) localStorage.setItem(key, value);
       location.reload()`,
      items,
    );
    await waitFor('the reloaded page', () =>
      this.exec("return !window.__beforeReload && !!document.querySelector('.qv-tab')").catch(() => false),
    );
  }

  // Presses go through the page's own handlers, a little later, so that a dialog or question they open
  // cannot hold up the driver's reply. False when no element matches.
  clickSoon(selector, text) {
    return this.exec(
      `const [selector, text] = arguments;
       const el = [...document.querySelectorAll(selector)].find((e) => text === null || e.textContent.includes(text));
       if (!el) return false;
       setTimeout(() => el.click(), 50);
       return true;`,
      selector,
      text ?? null,
    );
  }

  // Opens the file through the Open menu's native dialog.
  async openFromDisk(path) {
    assert.ok(await this.clickSoon('.qv-open-menu > button'));
    await waitFor('the Open menu', () =>
      this.exec("return !!document.querySelector('.qv-open-menu__primary')"),
    );
    assert.ok(await this.clickSoon('.qv-open-menu__primary'));
    await answerSettledChooser('Open', path);
  }

  // Saves the active tab through the native dialog, which adds the suggested extension to the typed name.
  async saveAs(pathWithoutExtension) {
    assert.ok(await this.clickSoon('.qv-topbar__center button', 'Save'));
    await answerSettledChooser('Save', pathWithoutExtension);
    return `${pathWithoutExtension}.qvplan`;
  }

  mainWindow() {
    return waitFor('the main window', () => windowsNamed('Sorvia')[0]);
  }

  // Closes the window as its close button does and waits for the process to end. With unsaved tabs the
  // program asks first: `answer` ("Return" for OK) answers that question.
  // Renames the active tab as its title field does (a double click, then Enter): an edit, so the tab
  // becomes dirty. Gives the title the tab shows then.
  renameActiveTab(title) {
    return this.exec(
      `const tab = document.querySelector('.qv-tab.is-active');
       tab.dispatchEvent(new MouseEvent('dblclick', { bubbles: true }));
       const field = document.querySelector('.qv-tab__edit');
       field.value = arguments[0];
       field.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
       return document.querySelector('.qv-tab.is-active').getAttribute('title');`,
      title,
    );
  }

  async close({ answer } = {}) {
    execFileSync(closer, ['Sorvia']);
    if (answer) {
      const question = await waitFor('the close question', () =>
        windowsNamed('Sorvia').find((id) => windowWidth(id) < 1280),
      );
      await sleep(300);
      keys(question, answer);
    }
    const code = await waitFor('the process to end', () => {
      const c = this.exitCode();
      return c === null ? null : { code: c };
    });
    await this.stop();
    return code.code;
  }

  async stop() {
    if (this.session) {
      await this.request('DELETE', `/session/${this.session}`).catch(() => {});
      this.session = undefined;
    }
    if (this.driver) {
      this.driver.kill();
      this.driver = undefined;
    }
  }
}

// A shell whose page is held by a native question at start: its scripts wait until `prompted` is set.
export class PromptedShell extends Shell {
  async exec(script, ...args) {
    try {
      return await super.exec(script, ...args);
    } catch (error) {
      if (this.prompted) throw error;
      return [null, null];
    }
  }
}

// Starts a shell on a data folder that holds an autosave: the start asks about recovering it first, and
// `key` ("Return" for OK, "Escape" for Cancel) answers the native question.
export async function startAnsweringRecovery(options, key, shells) {
  const shell = new PromptedShell(options);
  shells.push(shell);
  const starting = shell.start();
  const question = await waitFor(
    'the recovery question',
    () => windowsNamed('Sorvia').find((id) => windowWidth(id) < 1280),
    30_000,
  );
  await sleep(400);
  keys(question, key);
  await starting;
  shell.prompted = true;
  return shell;
}

// Where the window's top left corner is on the screen, for real pointer events at page points.
export function windowOrigin(id) {
  const at = Object.fromEntries(
    xdotool('getwindowgeometry', '--shell', id)
      .split('\n')
      .map((line) => line.split('=')),
  );
  return { x: Number(at.X), y: Number(at.Y) };
}

export function windowWidth(id) {
  return Number(/Width:\s+(\d+)/.exec(execFileSync('xwininfo', ['-id', id], { encoding: 'utf8' }))[1]);
}

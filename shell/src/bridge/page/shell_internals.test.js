// The bridge script as the shell injects it, run against stand-ins of the web view's message channel and of
// the shell's bytes port.
import { readFileSync } from 'node:fs';
import { describe, expect, it } from 'vitest';

const ORIGIN = 'sorvia://app.localhost';
const KEY = '0123456789abcdefghij';
const read = (name) => readFileSync(new URL(`./${name}`, import.meta.url), 'utf8');
const bridgeSource = read('shell_internals.js')
  .replaceAll('__SHELL_ORIGIN__', ORIGIN)
  .replaceAll('__SHELL_CHANNEL__', 'shell')
  .replaceAll('__SHELL_KEY_VALUE__', KEY);
const alertSource = read('alert_override.js');

// A page window whose channel records every frame and answers with `answer(frame)`, and whose bytes port
// (unless `port` is false) records every call and settles it with `respond(call)`: [kind, payload].
function pageWindow({
  origin = ORIGIN,
  topFrame = true,
  channel = true,
  port = true,
  answer = () => '{"ok":true,"v":null}',
  respond = () => ['json', 'null'],
} = {}) {
  const frames = [];
  const calls = [];
  const win = { location: { origin } };
  win.top = topFrame ? win : {};
  if (channel) {
    win.webkit = {
      messageHandlers: {
        shell: {
          postMessage(text) {
            const frame = JSON.parse(text);
            frames.push(frame);
            return Promise.resolve(answer(frame));
          },
        },
      },
    };
  }
  if (port) {
    Object.defineProperty(win, '__SHELL_BYTES_PORT__', {
      configurable: true,
      value(call, settle) {
        calls.push(call);
        const [kind, payload] = respond(call);
        setTimeout(() => settle(kind, payload), 0);
      },
    });
  }
  for (const source of [bridgeSource, alertSource])
    new Function('window', 'location', source)(win, win.location);
  return { win, frames, calls, invoke: (...args) => win.__SHELL_INTERNALS__.invoke(...args) };
}

const pending = Symbol('pending');
const settled = (promise) =>
  Promise.race([
    promise.then(
      (v) => ({ v }),
      (e) => ({ e }),
    ),
    new Promise((r) => setTimeout(() => r(pending), 20)),
  ]);

describe('where the bridge exists', () => {
  it.each([
    ['the top frame of the app origin', {}, true],
    ['another origin', { origin: 'https://example.com' }, false],
    ['a child frame', { topFrame: false }, false],
    ['a view without the channel', { channel: false }, false],
  ])('%s', (_name, options, defined) => {
    const { win } = pageWindow(options);
    expect('__SHELL_INTERNALS__' in win).toBe(defined);
    if (!defined) return;
    expect(Object.isFrozen(win.__SHELL_INTERNALS__)).toBe(true);
    const descriptor = Object.getOwnPropertyDescriptor(win, '__SHELL_INTERNALS__');
    expect(descriptor).toMatchObject({ writable: false, configurable: false, enumerable: false });
  });
});

describe('the frame of a JSON call on the message channel', () => {
  it.each([
    ['no arguments', [], { a: '{}', b: null, h: {} }],
    ['JSON arguments', [{ path: '/a b' }], { a: '{"path":"/a b"}', b: null }],
    [
      'a Map and nested bytes',
      [{ m: new Map([['x', 1]]), bytes: new Uint8Array([1, 2]), buf: new Uint8Array([3]).buffer }],
      { a: '{"m":{"x":1},"bytes":[1,2],"buf":[3]}', b: null },
    ],
    [
      'headers as an object',
      [{}, { headers: { path: '%2Fa', options: undefined } }],
      { h: { path: '%2Fa' } },
    ],
    [
      'headers as pairs',
      [
        {},
        {
          headers: [
            ['path', '%2Fa'],
            ['n', 1],
            ['x', undefined],
          ],
        },
      ],
      { h: { path: '%2Fa', n: '1' } },
    ],
    ['headers as Headers', [{}, { headers: new Headers({ Path: '%2Fa' }) }], { h: { path: '%2Fa' } }],
  ])('%s', async (_name, args, expected) => {
    const { frames, calls, invoke } = pageWindow();
    await invoke('plugin:dialog|open', ...args);
    expect(calls).toHaveLength(0);
    expect(frames).toHaveLength(1);
    expect(frames[0]).toMatchObject({ k: KEY, c: 'plugin:dialog|open', ...expected });
  });
});

describe('a call that moves file bytes, through the bytes port', () => {
  const buffer = new Uint8Array([9, 0, 1, 2, 255, 9]).buffer;
  it("is taken out of the page's reach", () => {
    const { win } = pageWindow();
    expect('__SHELL_BYTES_PORT__' in win).toBe(false);
  });

  it.each([
    ['raw bytes', 'plugin:fs|write_file', new Uint8Array([0, 1, 2, 255]), [0, 1, 2, 255]],
    ['a view into a larger buffer', 'plugin:fs|write_file', new Uint8Array(buffer, 1, 4), [0, 1, 2, 255]],
    ['an ArrayBuffer', 'plugin:fs|write_text_file', new Uint8Array([104, 105]).buffer, [104, 105]],
    ['an empty body', 'plugin:fs|write_file', new Uint8Array(0), []],
  ])('%s go as the body itself', async (_name, command, body, expected) => {
    const { frames, calls, invoke } = pageWindow();
    await invoke(command, body, { headers: { path: '%2Fa%20b', options: undefined } });
    expect(frames).toHaveLength(0);
    expect(calls).toHaveLength(1);
    const [call] = calls;
    expect(call).toMatchObject({ k: KEY, c: command, h: '{"path":"%2Fa%20b"}', a: '' });
    expect(call.b).toBeInstanceOf(Uint8Array);
    expect([...call.b]).toEqual(expected);
  });

  it.each([
    'plugin:fs|read_file',
    'plugin:fs|read_text_file',
    'plugin:clipboard|read_image',
    'plugin:autosave|read',
    'plugin:history|read',
  ])('%s goes through the port with its JSON arguments', async (command) => {
    const { frames, calls, invoke } = pageWindow({ respond: () => ['bytes', new Uint8Array([7]).buffer] });
    await invoke(command, { path: '/é' });
    expect(frames).toHaveLength(0);
    expect(calls[0]).toMatchObject({ c: command, a: '{"path":"/é"}', h: '{}', b: undefined });
  });

  it.each([
    ['bytes, as the ArrayBuffer given', ['bytes', new Uint8Array([0, 1, 255]).buffer], { v: [0, 1, 255] }],
    ['a JSON value', ['json', '{"x":[1]}'], { v: { x: [1] } }],
    ['an error text, rejected bare', ['error', '"forbidden path: /x"'], { e: 'forbidden path: /x' }],
  ])('the reply: %s', async (_name, reply, expected) => {
    const { invoke } = pageWindow({ respond: () => reply });
    const result = await settled(invoke('plugin:fs|read_file', { path: '/x' }));
    if (result.v instanceof ArrayBuffer) result.v = [...new Uint8Array(result.v)];
    expect(result).toEqual(expected);
  });

  it('leaves a dropped call unsettled, and fails a call the port could not carry', async () => {
    const dropped = pageWindow({ respond: () => ['dropped', ''] });
    expect(await settled(dropped.invoke('plugin:fs|read_file', { path: '/x' }))).toBe(pending);
    const failed = pageWindow({ respond: () => ['failed', 'no reply'] });
    const result = await settled(failed.invoke('plugin:fs|read_file', { path: '/x' }));
    expect(String(result.e)).toBe('Error: the shell did not answer plugin:fs|read_file: no reply');
  });

  it('without the port, bytes go on the message channel', async () => {
    const { frames, invoke } = pageWindow({ port: false, answer: () => '{"ok":true,"b64":"AAEC/w=="}' });
    await invoke('plugin:fs|write_file', new Uint8Array([0, 1, 2, 255]), { headers: { path: '%2Fa' } });
    expect(frames[0]).toMatchObject({
      c: 'plugin:fs|write_file',
      a: null,
      b: 'AAEC/w==',
      h: { path: '%2Fa' },
    });
    const bytes = await invoke('plugin:fs|read_file', { path: '/a' });
    expect([...new Uint8Array(bytes)]).toEqual([0, 1, 2, 255]);
    // Longer than the chunks the encoder works in.
    const big = Uint8Array.from({ length: 3 * 0x8000 + 5 }, (_v, i) => i % 251);
    await invoke('plugin:fs|write_file', big);
    expect(Buffer.from(frames[2].b, 'base64').equals(big)).toBe(true);
  });
});

describe('the reply on the message channel', () => {
  it.each([
    ['a JSON value', '{"ok":true,"v":{"x":[1]}}', { v: { x: [1] } }],
    ['null', '{"ok":true,"v":null}', { v: null }],
    ['an error text, rejected bare', '{"ok":false,"e":"forbidden path: /x"}', { e: 'forbidden path: /x' }],
  ])('%s', async (_name, reply, expected) => {
    const { invoke } = pageWindow({ answer: () => reply });
    expect(await settled(invoke('plugin:dialog|open', {}))).toEqual(expected);
  });

  it('gives raw bytes as an ArrayBuffer', async () => {
    const { invoke } = pageWindow({ answer: () => '{"ok":true,"b64":"AAEC/w=="}' });
    const value = await invoke('plugin:dialog|open', {});
    expect(value).toBeInstanceOf(ArrayBuffer);
    expect(new Uint8Array(value)).toEqual(new Uint8Array([0, 1, 2, 255]));
  });

  it('never settles a call the shell left unanswered', async () => {
    const { invoke } = pageWindow({ answer: () => undefined });
    expect(await settled(invoke('plugin:window|title'))).toBe(pending);
  });
});

describe('alert', () => {
  it('sends the text as a native message and returns at once', async () => {
    const { win, frames } = pageWindow({ answer: () => '{"ok":false,"e":"refused"}' });
    expect(win.alert('Saved 100%')).toBeUndefined();
    win.alert();
    win.alert(42);
    await new Promise((r) => setTimeout(r, 0));
    expect(frames.map((f) => [f.c, JSON.parse(f.a).message])).toEqual([
      ['plugin:dialog|message', 'Saved 100%'],
      ['plugin:dialog|message', ''],
      ['plugin:dialog|message', '42'],
    ]);
  });
});

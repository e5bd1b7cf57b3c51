// The bridge script as the shell injects it, run against a stand-in of the web view's message channel.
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

// A page window whose channel records every frame and answers with `answer(frame)`.
function pageWindow({
  origin = ORIGIN,
  topFrame = true,
  channel = true,
  answer = () => '{"ok":true,"v":null}',
} = {}) {
  const frames = [];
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
  for (const source of [bridgeSource, alertSource])
    new Function('window', 'location', source)(win, win.location);
  return { win, frames, invoke: (...args) => win.__SHELL_INTERNALS__.invoke(...args) };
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

describe('the frame of a call', () => {
  const buffer = new Uint8Array([9, 0, 1, 2, 255, 9]).buffer;
  it.each([
    ['no arguments', [], { a: '{}', b: null, h: {} }],
    ['JSON arguments', [{ path: '/a b' }], { a: '{"path":"/a b"}', b: null }],
    [
      'a Map and nested bytes',
      [{ m: new Map([['x', 1]]), bytes: new Uint8Array([1, 2]), buf: new Uint8Array([3]).buffer }],
      { a: '{"m":{"x":1},"bytes":[1,2],"buf":[3]}', b: null },
    ],
    ['raw bytes', [new Uint8Array([0, 1, 2, 255])], { a: null, b: 'AAEC/w==' }],
    ['a view into a larger buffer', [new Uint8Array(buffer, 1, 4)], { a: null, b: 'AAEC/w==' }],
    ['an ArrayBuffer', [new Uint8Array([0, 1, 2, 255]).buffer], { a: null, b: 'AAEC/w==' }],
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
    const { frames, invoke } = pageWindow();
    await invoke('plugin:fs|write_file', ...args);
    expect(frames).toHaveLength(1);
    expect(frames[0]).toMatchObject({ k: KEY, c: 'plugin:fs|write_file', ...expected });
  });

  it('sends large raw bodies whole', async () => {
    // Longer than the chunks the encoder works in.
    const big = Uint8Array.from({ length: 3 * 0x8000 + 5 }, (_v, i) => i % 251);
    const { frames, invoke } = pageWindow();
    await invoke('plugin:fs|write_file', big);
    expect(Buffer.from(frames[0].b, 'base64').equals(big)).toBe(true);
  });
});

describe('the reply of a call', () => {
  it.each([
    ['a JSON value', '{"ok":true,"v":{"x":[1]}}', { v: { x: [1] } }],
    ['null', '{"ok":true,"v":null}', { v: null }],
    ['an error text, rejected bare', '{"ok":false,"e":"forbidden path: /x"}', { e: 'forbidden path: /x' }],
  ])('%s', async (_name, reply, expected) => {
    const { invoke } = pageWindow({ answer: () => reply });
    expect(await settled(invoke('plugin:fs|read_file', { path: '/x' }))).toEqual(expected);
  });

  it('gives raw bytes as an ArrayBuffer', async () => {
    const { invoke } = pageWindow({ answer: () => '{"ok":true,"b64":"AAEC/w=="}' });
    const value = await invoke('plugin:fs|read_file', { path: '/x' });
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

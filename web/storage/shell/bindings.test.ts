import { afterEach, describe, expect, it, vi } from 'vitest';
import { deleteSecret, getSecret, setSecret } from './credentials';
import { open, save } from './dialog';
import { readFile, readTextFile, toBytes, writeFile, writeHeaders, writeTextFile } from './fs';
import { invoke } from './invoke';
import { isDesktopShell } from './isDesktopShell';

type Call = [string, unknown, unknown];

function fakeShell(answer: (command: string, args: unknown) => unknown) {
  const calls: Call[] = [];
  (globalThis as Record<string, unknown>).__SHELL_INTERNALS__ = {
    invoke: vi.fn(async (command: string, args: unknown, options: unknown) => {
      calls.push([command, args, options]);
      return answer(command, args);
    }),
  };
  return calls;
}

afterEach(() => {
  delete (globalThis as Record<string, unknown>).__SHELL_INTERNALS__;
});

describe('the core binding', () => {
  it('passes its arguments unchanged and reports a missing shell', async () => {
    expect(isDesktopShell()).toBe(false);
    await expect(invoke('plugin:fs|read_file')).rejects.toThrow('not running inside the desktop shell');
    const calls = fakeShell(() => 'ok');
    expect(isDesktopShell()).toBe(true);
    const args = { path: '/a' };
    const options = { headers: { x: 'y' } };
    await expect(invoke('plugin:fs|read_file', args, options)).resolves.toBe('ok');
    expect(calls[0][1]).toBe(args);
    expect(calls[0][2]).toBe(options);
  });

  it('rejects with the bare error text of the shell', async () => {
    (globalThis as Record<string, unknown>).__SHELL_INTERNALS__ = {
      invoke: () => Promise.reject('forbidden path: /x'),
    };
    await expect(readFile('/x')).rejects.toBe('forbidden path: /x');
  });
});

describe('the file-system binding', () => {
  it.each([
    ['/home/u/my map ü.qvplan', '%2Fhome%2Fu%2Fmy%20map%20%C3%BC.qvplan'],
    ["/t/-_.!~*'()#?%&+", "%2Ft%2F-_.!~*'()%23%3F%25%26%2B"],
  ])('percent-encodes the path %s', (path, header) => {
    expect(writeHeaders(path)).toEqual({ path: header });
  });

  it('sends options only when given and raw bytes as the body', async () => {
    const calls = fakeShell(() => null);
    await writeFile('/a', new Uint8Array([1, 2]));
    await writeTextFile('/b', 'hé', { append: true });
    expect(calls[0]).toEqual(['plugin:fs|write_file', new Uint8Array([1, 2]), { headers: { path: '%2Fa' } }]);
    expect(calls[1][0]).toBe('plugin:fs|write_text_file');
    expect(calls[1][1]).toEqual(new TextEncoder().encode('hé'));
    expect(calls[1][2]).toEqual({ headers: { path: '%2Fb', options: '{"append":true}' } });
  });

  it('reads bytes in every form the bridge delivers and decodes text leniently', async () => {
    expect(toBytes(new Uint8Array([1]).buffer)).toEqual(new Uint8Array([1]));
    expect(toBytes([7, 8])).toEqual(new Uint8Array([7, 8]));
    expect(() => toBytes({ a: 1 })).toThrow();
    fakeShell(() => new Uint8Array([0xef, 0xbb, 0xbf, 0x68, 0xff, 0x69]).buffer);
    await expect(readTextFile('/t')).resolves.toBe('h\uFFFDi');
    await expect(readFile('/t')).resolves.toEqual(new Uint8Array([0xef, 0xbb, 0xbf, 0x68, 0xff, 0x69]));
    fakeShell(() => new ArrayBuffer(0));
    await expect(readTextFile('/empty')).resolves.toBe('');
  });
});

describe('the dialog and credential bindings', () => {
  it('freezes the dialog options it sends', async () => {
    const calls = fakeShell(() => '/chosen.qvplan');
    await expect(
      open({ multiple: false, filters: [{ name: 'Documents', extensions: ['qvplan'] }] }),
    ).resolves.toBe('/chosen.qvplan');
    await save({ defaultPath: 'map.qvplan' });
    for (const [, args] of calls) expect(Object.isFrozen((args as { options: object }).options)).toBe(true);
    expect(calls.map((c) => c[0])).toEqual(['plugin:dialog|open', 'plugin:dialog|save']);
  });

  it('keeps, reads and deletes secrets by name', async () => {
    const store = new Map<string, string>();
    const calls = fakeShell((command, args) => {
      const { name, secret } = args as { name: string; secret?: string };
      if (command.endsWith('|set')) store.set(name, secret ?? '');
      if (command.endsWith('|delete')) store.delete(name);
      return command.endsWith('|get') ? (store.get(name) ?? null) : null;
    });
    await setSecret('provider-1', 'sk-1');
    await expect(getSecret('provider-1')).resolves.toBe('sk-1');
    await deleteSecret('provider-1');
    await expect(getSecret('provider-1')).resolves.toBeNull();
    expect(calls.map((c) => c[0])).toEqual([
      'plugin:credentials|set',
      'plugin:credentials|get',
      'plugin:credentials|delete',
      'plugin:credentials|get',
    ]);
  });
});

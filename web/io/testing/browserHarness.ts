// Runs the io folder in Debian's Chromium: a bundle built by Vite, served to a bare page from memory.
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium, type Browser, type Page } from 'playwright-core';
import { build, type Rolldown } from 'vite';

const DEFAULT_ENTRY = join(dirname(fileURLToPath(import.meta.url)), 'browserEntry.ts');
const ORIGIN = 'http://io.localhost';

/** Headless, no sandbox (the tests run as root) and nothing that reaches the network by itself. */
const CHROMIUM_ARGS = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

/** `extraArgs` lets a benchmark expose the collector, so each timing starts from a clean heap. */
export function launchChromium(extraArgs: readonly string[] = []): Promise<Browser> {
  return chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: [...CHROMIUM_ARGS, ...extraArgs],
  });
}

async function bundle(entry: string): Promise<Map<string, string | Uint8Array>> {
  const result = await build({
    configFile: false,
    logLevel: 'warn',
    build: {
      write: false,
      minify: false,
      modulePreload: false,
      rollupOptions: { input: entry, output: { format: 'es', entryFileNames: 'io.js' } },
    },
  });
  const outputs = (Array.isArray(result) ? result : [result]) as Rolldown.RolldownOutput[];
  const files = new Map<string, string | Uint8Array>();
  for (const output of outputs) {
    for (const item of output.output)
      files.set(item.fileName, item.type === 'chunk' ? item.code : item.source);
  }
  return files;
}

const built = new Map<string, Promise<Map<string, string | Uint8Array>>>();

/** A page whose window carries `sorviaIo` (see browserEntry.ts); another entry may add to it. */
export async function openIoPage(browser: Browser, entry = DEFAULT_ENTRY): Promise<Page> {
  if (!built.has(entry)) built.set(entry, bundle(entry));
  const files = await built.get(entry)!;
  const page = await browser.newPage({ viewport: { width: 800, height: 600 } });
  await page.route(`${ORIGIN}/**`, async (route) => {
    const path = new URL(route.request().url()).pathname.slice(1);
    if (path === '') {
      return route.fulfill({
        contentType: 'text/html',
        body: '<!doctype html><meta charset="utf-8"><body></body>',
      });
    }
    const file = files.get(path);
    if (file === undefined) return route.fulfill({ status: 404, body: '' });
    return route.fulfill({
      contentType: 'text/javascript',
      body: typeof file === 'string' ? file : Buffer.from(file),
    });
  });
  await page.goto(`${ORIGIN}/`);
  await page.addScriptTag({ type: 'module', url: `${ORIGIN}/io.js` });
  await page.waitForFunction(() => 'sorviaIo' in window);
  return page;
}

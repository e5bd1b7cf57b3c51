// Launching Debian's Chromium and opening the built page in it, for the browser tests.
import { chromium, type Browser, type BrowserContext, type Dialog, type Page } from 'playwright-core';
import { inject } from 'vitest';

export const CHROMIUM_PATH = '/usr/bin/chromium';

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

/** Each launch gets a fresh temporary user-data-dir from playwright-core, removed on close. */
export function launchBrowser(): Promise<Browser> {
  return chromium.launch({ executablePath: CHROMIUM_PATH, headless: true, args: CHROMIUM_ARGS });
}

export interface DialogRecord {
  type: string;
  message: string;
}

export interface OpenPageOptions {
  colorScheme?: 'light' | 'dark';
  reducedMotion?: 'reduce' | 'no-preference';
  viewport?: { width: number; height: number };
  /** Local storage written before any page script runs. */
  storage?: Record<string, string>;
  /** Answer to confirm and prompt dialogs; alerts are always accepted. */
  answerDialogs?: 'accept' | 'dismiss';
}

export interface OpenedPage {
  context: BrowserContext;
  page: Page;
  /** Console errors and uncaught exceptions of the page, in order. */
  consoleErrors: string[];
  dialogs: DialogRecord[];
}

/** Opens the built page in a new context; the dialog handler is in place before the page loads. */
export async function openEditor(browser: Browser, options: OpenPageOptions = {}): Promise<OpenedPage> {
  const context = await browser.newContext({
    viewport: options.viewport ?? { width: 1280, height: 800 },
    colorScheme: options.colorScheme ?? 'light',
    reducedMotion: options.reducedMotion ?? 'reduce',
  });
  const url = inject('pageUrl');
  if (options.storage) {
    await context.addInitScript((entries: Record<string, string>) => {
      if (sessionStorage.getItem('e2e-seeded')) return;
      sessionStorage.setItem('e2e-seeded', '1');
      for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
    }, options.storage);
  }
  const page = await context.newPage();
  const consoleErrors: string[] = [];
  const dialogs: DialogRecord[] = [];
  page.on('console', (msg) => {
    if (msg.type() === 'error') consoleErrors.push(msg.text());
  });
  page.on('pageerror', (err) => consoleErrors.push(String(err)));
  page.on('dialog', (dialog: Dialog) => {
    dialogs.push({ type: dialog.type(), message: dialog.message() });
    // A test that leaves the page means to: its leave question is always answered yes.
    const accept = ['alert', 'beforeunload'].includes(dialog.type()) || options.answerDialogs === 'accept';
    void (accept ? dialog.accept() : dialog.dismiss());
  });
  await page.goto(url);
  return { context, page, consoleErrors, dialogs };
}

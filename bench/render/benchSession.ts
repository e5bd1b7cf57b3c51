// What a benchmark file of the maps opens before its test and closes after it: Chromium with our page and
// the peer's served (unless Chromium is left out), and the desktop program's runner (unless BENCH_DESKTOP=0).
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Browser } from 'playwright-core';
import { launchChromium } from './chromium';
import { startDesktop, type DesktopRunner } from './desktop';
import { servePages, type ServedPages } from './pages';

export interface BenchSession {
  pages?: ServedPages;
  browser?: Browser;
  desktop: DesktopRunner | { reason: string };
  /** Where the maps' files go: the served pages' folder, or a folder of its own without Chromium. */
  scratch: string;
}

export async function openBenchSession(chromium: boolean, name: string): Promise<BenchSession> {
  let pages: ServedPages | undefined;
  let browser: Browser | undefined;
  let scratch: string;
  if (chromium) {
    pages = await servePages();
    browser = await launchChromium();
    scratch = pages.dir;
  } else scratch = await mkdtemp(join(tmpdir(), `sorvia-${name}-bench-`));
  const desktop =
    process.env.BENCH_DESKTOP === '0' ? { reason: 'skipped (BENCH_DESKTOP=0)' } : await startDesktop(scratch);
  return { pages, browser, desktop, scratch };
}

export async function closeBenchSession(session: BenchSession | undefined): Promise<void> {
  if (!session) return;
  if ('close' in session.desktop) await session.desktop.close();
  await session.browser?.close();
  await session.pages?.close();
  if (!session.pages) await rm(session.scratch, { recursive: true, force: true });
}

// Measurements taken inside the page, so the driver's round trips do not count.
import type { Page } from 'playwright-core';

declare global {
  interface Window {
    __benchLastPaint: number;
    __benchMutations: number;
  }
}

/**
 * Records the time just after the frame that drew the latest change of the page, leaving out the
 * performance overlay, whose numbers change on their own.
 */
export async function installPaintProbe(page: Page): Promise<void> {
  await page.evaluate(() => {
    window.__benchLastPaint = performance.now();
    window.__benchMutations = 0;
    const observer = new MutationObserver((records) => {
      const relevant = records.some((r) => {
        const el = r.target instanceof Element ? r.target : r.target.parentElement;
        return !el?.closest('.qv-hud');
      });
      if (!relevant) return;
      window.__benchMutations += 1;
      requestAnimationFrame(() => setTimeout(() => (window.__benchLastPaint = performance.now()), 0));
    });
    observer.observe(document.body, {
      subtree: true,
      childList: true,
      attributes: true,
      characterData: true,
    });
  });
}

/** Waits until nothing has changed for `quietMs` and returns the time of the last drawn change. */
export async function waitForQuiet(page: Page, quietMs = 600, timeoutMs = 120_000): Promise<number> {
  return page.evaluate(
    ([quiet, timeout]) =>
      new Promise<number>((resolve, reject) => {
        const started = performance.now();
        const tick = () => {
          const now = performance.now();
          if (now - window.__benchLastPaint >= quiet) resolve(window.__benchLastPaint);
          else if (now - started > timeout) reject(new Error('the page never settled'));
          else setTimeout(tick, 50);
        };
        setTimeout(tick, quiet);
      }),
    [quietMs, timeoutMs] as const,
  );
}

export type WheelKind = 'pan' | 'zoom';

/**
 * Dispatches one wheel event per animation frame on the element and returns the frame times. Zooming
 * alternates direction every ten frames so the scale stays within both views' limits.
 */
export async function wheelFrames(
  page: Page,
  selector: string,
  kind: WheelKind,
  frames: number,
): Promise<number[]> {
  return page.evaluate(
    ([sel, k, n]) =>
      new Promise<number[]>((resolve, reject) => {
        const target = document.querySelector(sel);
        if (!target) {
          reject(new Error(`no element ${sel}`));
          return;
        }
        const rect = target.getBoundingClientRect();
        const out: number[] = [];
        let last = -1;
        let i = 0;
        const step = (ts: number) => {
          if (last >= 0) out.push(ts - last);
          last = ts;
          if (out.length >= n) {
            resolve(out);
            return;
          }
          const zoomIn = Math.floor(i / 10) % 2 === 0;
          target.dispatchEvent(
            new WheelEvent('wheel', {
              bubbles: true,
              cancelable: true,
              clientX: rect.left + rect.width / 2,
              clientY: rect.top + rect.height / 2,
              deltaX: k === 'pan' ? 6 * Math.sign(Math.sin(i / 15) || 1) : 0,
              deltaY: k === 'pan' ? 4 * Math.sign(Math.cos(i / 15) || 1) : zoomIn ? -10 : 10,
              ctrlKey: k === 'zoom',
            }),
          );
          i += 1;
          requestAnimationFrame(step);
        };
        requestAnimationFrame(step);
      }),
    [selector, kind, frames] as const,
  );
}

/**
 * Presses a key and returns the time from its key-down to the frame that drew a new element matching
 * `selector`.
 */
export async function keyToNewElement(page: Page, key: string, selector: string): Promise<number> {
  const waiting = page.evaluate(
    (sel) =>
      new Promise<number>((resolve, reject) => {
        const before = new Set(document.querySelectorAll(sel));
        let t0 = -1;
        const onKey = () => {
          t0 = performance.now();
        };
        window.addEventListener('keydown', onKey, { capture: true, once: true });
        const observer = new MutationObserver(() => {
          if (t0 < 0) return;
          const fresh = [...document.querySelectorAll(sel)].some((el) => !before.has(el));
          if (!fresh) return;
          observer.disconnect();
          requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - t0), 0));
        });
        observer.observe(document.body, { subtree: true, childList: true });
        setTimeout(() => reject(new Error('no new element appeared')), 20_000);
      }),
    selector,
  );
  await page.waitForTimeout(50);
  await page.keyboard.press(key);
  return waiting;
}

export function median(xs: readonly number[]): number {
  return quantile(xs, 0.5);
}

export function quantile(xs: readonly number[], q: number): number {
  const sorted = [...xs].sort((a, b) => a - b);
  if (sorted.length === 0) return NaN;
  const pos = (sorted.length - 1) * q;
  const lo = Math.floor(pos);
  const hi = Math.ceil(pos);
  return sorted[lo] + (sorted[hi] - sorted[lo]) * (pos - lo);
}

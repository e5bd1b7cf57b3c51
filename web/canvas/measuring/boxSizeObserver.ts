/**
 * One size observer for every topic box, so the boxes measured in a frame report in one pass, and the end
 * of that pass is known (`afterPass`): a map's first drawing commits its sizes there, before the frame is
 * painted. Its first notice for a box comes after the frame's layout; reading the size at mount instead
 * would force one layout per box, as the other boxes write their text in between.
 */
/** A box's layout size, unzoomed and in whole pixels as the offset sizes are. */
export interface BoxSize {
  width: number;
  height: number;
}

/** Told the size the observer saw, or nothing where it cannot tell (the box then reads its own). */
export type OnBoxSize = (size: BoxSize | null) => void;

/** The border box of an observer's entry; reading the offset sizes instead costs a layout query per box. */
function entrySize(entry: ResizeObserverEntry): BoxSize | null {
  const box = entry.borderBoxSize as ReadonlyArray<ResizeObserverSize> | undefined;
  const first = box?.[0];
  return first ? { width: Math.round(first.inlineSize), height: Math.round(first.blockSize) } : null;
}

export class BoxSizeObserver {
  private observer: ResizeObserver | null = null;
  private readonly onSize = new Map<Element, OnBoxSize>();
  private passQueued = false;

  constructor(private readonly afterPass: () => void) {}

  /** Calls `onSize` when the element is first laid out and whenever its size changes; returns the stop. */
  observe(el: Element, onSize: OnBoxSize): () => void {
    if (typeof ResizeObserver === 'undefined') {
      // Without an observer (a test's document) the box is measured now, and the pass ends after its peers.
      onSize(null);
      this.queuePassEnd();
      return () => undefined;
    }
    this.observer ??= new ResizeObserver((entries) => {
      for (const entry of entries) this.onSize.get(entry.target)?.(entrySize(entry));
      this.afterPass();
    });
    this.onSize.set(el, onSize);
    this.observer.observe(el, { box: 'border-box' });
    return () => {
      if (this.onSize.get(el) === onSize) this.onSize.delete(el);
      this.observer?.unobserve(el);
    };
  }

  private queuePassEnd(): void {
    if (this.passQueued) return;
    this.passQueued = true;
    queueMicrotask(() => {
      this.passQueued = false;
      this.afterPass();
    });
  }
}

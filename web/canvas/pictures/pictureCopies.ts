// The copies of pictures the boxes draw from: one per picture and width, made once however many boxes show
// it, and dropped (with what its URL holds) a little while after the last box that holds it lets go: a box
// that a pan culls and draws again, or the fading picture of a deleted one, still finds it. A box keeps what
// it shows until the copy it wants is made, so it is never drawn empty.

/** Makes the copy of `src` at `width` and resolves to its URL; rejects, or may, once `signal` aborts. */
export type MakeCopy = (src: string, width: number, signal: AbortSignal) => Promise<string>;
/** Gives back what a made copy's URL holds. */
export type DropCopy = (url: string) => void;

/** One copy, held by the boxes that show it or wait for it. */
export interface CopyHold {
  readonly src: string;
  readonly width: number;
}

/** How long a made copy no box holds is kept for the next box that asks. */
export const IDLE_COPY_KEEP_MS = 5000;

export interface CopyTimers {
  setTimeout(run: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
}

const pageTimers: CopyTimers = {
  setTimeout: (run, ms) => setTimeout(run, ms),
  clearTimeout: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
};

interface Entry extends CopyHold {
  url: string | null;
  failed: boolean;
  holds: number;
  idle: unknown;
  readonly abort: AbortController;
  readonly waiters: Set<() => void>;
}

export class PictureCopies {
  private readonly bySrc = new Map<string, Map<number, Entry>>();

  constructor(
    private readonly make: MakeCopy,
    private readonly drop: DropCopy,
    private readonly timers: CopyTimers = pageTimers,
  ) {}

  /** Holds the copy of `src` at `width`, asking for it unless it is made or being made. */
  hold(src: string, width: number): CopyHold {
    let widths = this.bySrc.get(src);
    if (!widths) {
      widths = new Map();
      this.bySrc.set(src, widths);
    }
    const kept = widths.get(width);
    if (kept) {
      if (kept.holds === 0) this.timers.clearTimeout(kept.idle);
      kept.holds++;
      return kept;
    }
    const entry: Entry = {
      src,
      width,
      url: null,
      failed: false,
      holds: 1,
      idle: null,
      abort: new AbortController(),
      waiters: new Set(),
    };
    widths.set(width, entry);
    this.make(src, width, entry.abort.signal).then(
      (url) => {
        if (entry.abort.signal.aborted) return this.drop(url);
        entry.url = url;
        this.settle(entry);
      },
      () => {
        if (entry.abort.signal.aborted) return;
        entry.failed = true;
        this.settle(entry);
      },
    );
    return entry;
  }

  /** Lets go of one hold; after the last one the copy is dropped, or its making stopped. */
  release(hold: CopyHold): void {
    const entry = hold as Entry;
    if (entry.holds <= 0) return;
    entry.holds--;
    if (entry.holds > 0) return;
    entry.waiters.clear();
    if (entry.url === null) return this.forget(entry);
    entry.idle = this.timers.setTimeout(() => this.forget(entry), IDLE_COPY_KEEP_MS);
  }

  /** The copy's URL once made; null while it is being made or when it could not be. */
  urlOf(hold: CopyHold): string | null {
    return (hold as Entry).url;
  }

  failed(hold: CopyHold): boolean {
    return (hold as Entry).failed;
  }

  /** Calls `done` once the copy is made or has failed; returns the cancel. */
  whenSettled(hold: CopyHold, done: () => void): () => void {
    const entry = hold as Entry;
    entry.waiters.add(done);
    return () => entry.waiters.delete(done);
  }

  /** A made copy of `src` nearest to `width`, a larger one before a smaller one; held for the caller. */
  holdNearestMade(src: string, width: number): CopyHold | null {
    const best = this.nearestMade(src, width);
    return best ? this.hold(src, best.width) : null;
  }

  /** The URL of the made copy nearest to `width`, for a box's first drawing before it holds one. */
  madeNearest(src: string, width: number): string | null {
    return this.nearestMade(src, width, true)?.url ?? null;
  }

  private nearestMade(src: string, width: number, orSame = false): Entry | null {
    let best: Entry | null = null;
    const rank = (e: Entry) => (e.width >= width ? e.width - width : (width - e.width) * 4);
    for (const entry of this.bySrc.get(src)?.values() ?? []) {
      if (entry.url === null || (entry.width === width && !orSame)) continue;
      if (best === null || rank(entry) < rank(best)) best = entry;
    }
    return best;
  }

  /** How many copies are kept, made or not. */
  get size(): number {
    let n = 0;
    for (const widths of this.bySrc.values()) n += widths.size;
    return n;
  }

  private forget(entry: Entry) {
    const widths = this.bySrc.get(entry.src);
    if (widths?.get(entry.width) !== entry) return;
    widths.delete(entry.width);
    if (widths.size === 0) this.bySrc.delete(entry.src);
    if (entry.url !== null) this.drop(entry.url);
    else entry.abort.abort();
  }

  private settle(entry: Entry) {
    const waiters = [...entry.waiters];
    entry.waiters.clear();
    for (const done of waiters) done();
  }
}

/**
 * What one box draws its picture from: the copy it wants once made, until then what it showed before (or
 * the nearest copy made, or the original). `changed` hears every later change of the URL to draw.
 */
export class PictureHolder {
  private wanted: CopyHold | null = null;
  private shown: CopyHold | null = null;
  private src = '';
  private width: number | null = null;
  private cancelWait: (() => void) | null = null;

  constructor(
    private readonly copies: PictureCopies,
    private readonly changed: (url: string) => void,
  ) {}

  /** The URL to draw `src` from now, for a copy of `width` (null: the original). */
  show(src: string, width: number | null): string {
    if (src === this.src && width === this.width) return this.url();
    this.stopWaiting();
    if (this.wanted !== null && this.wanted !== this.shown) this.copies.release(this.wanted);
    this.wanted = null;
    if (src !== this.src) this.showOriginal();
    this.src = src;
    this.width = width;
    if (width === null) {
      this.showOriginal();
      return src;
    }
    const wanted = this.copies.hold(src, width);
    this.wanted = wanted;
    if (this.copies.urlOf(wanted) !== null || this.copies.failed(wanted)) {
      this.take(wanted);
      return this.url();
    }
    if (this.shown === null) this.shown = this.copies.holdNearestMade(src, width);
    this.cancelWait = this.copies.whenSettled(wanted, () => {
      this.cancelWait = null;
      this.take(wanted);
      this.changed(this.url());
    });
    return this.url();
  }

  /** Lets go of every copy held. */
  dispose(): void {
    this.stopWaiting();
    if (this.wanted !== null && this.wanted !== this.shown) this.copies.release(this.wanted);
    this.wanted = null;
    this.showOriginal();
    this.src = '';
    this.width = null;
  }

  private url(): string {
    return (this.shown && this.copies.urlOf(this.shown)) ?? this.src;
  }

  /** Shows the copy wanted once settled; one that failed leaves the original. */
  private take(wanted: CopyHold) {
    if (this.shown !== null && this.shown !== wanted) this.copies.release(this.shown);
    if (this.copies.failed(wanted)) {
      this.copies.release(wanted);
      this.wanted = null;
      this.shown = null;
    } else this.shown = wanted;
  }

  private showOriginal() {
    if (this.shown !== null) this.copies.release(this.shown);
    this.shown = null;
  }

  private stopWaiting() {
    this.cancelWait?.();
    this.cancelWait = null;
  }
}

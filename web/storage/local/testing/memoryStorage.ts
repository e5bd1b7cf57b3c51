import type { PageStorage } from '../pageStorage';

/** Decides whether one write is refused as if the quota were full. */
export type QuotaRule = (key: string, value: string) => boolean;

export function quotaExceeded(): Error {
  const error = new Error('The quota has been exceeded.');
  error.name = 'QuotaExceededError';
  return error;
}

/**
 * A local storage kept in memory that can refuse chosen writes the way a full quota does: the write
 * throws and the stored value stays as it was.
 */
export class MemoryStorage implements PageStorage {
  readonly items = new Map<string, string>();
  readonly writes: string[] = [];
  private rule: QuotaRule | null = null;

  constructor(initial: Record<string, string> = {}) {
    for (const [key, value] of Object.entries(initial)) this.items.set(key, value);
  }

  /** From now on, writes the rule picks throw; null lets every write through again. */
  refuseWrites(rule: QuotaRule | null): void {
    this.rule = rule;
  }

  /** Refuses every write whose value is longer than `chars` characters. */
  limitTo(chars: number): void {
    this.refuseWrites((_key, value) => value.length > chars);
  }

  /** Refuses every write after which keys and values together would pass `chars` characters. */
  limitTotalTo(chars: number): void {
    this.refuseWrites(
      (key, value) => this.usedChars() - (this.items.get(key)?.length ?? -key.length) + value.length > chars,
    );
  }

  usedChars(): number {
    let used = 0;
    for (const [key, value] of this.items) used += key.length + value.length;
    return used;
  }

  keys(): string[] {
    return [...this.items.keys()];
  }

  getItem(key: string): string | null {
    return this.items.get(key) ?? null;
  }

  setItem(key: string, value: string): void {
    if (this.rule?.(key, value)) throw quotaExceeded();
    this.writes.push(key);
    this.items.set(key, value);
  }

  removeItem(key: string): void {
    this.items.delete(key);
  }

  snapshot(): Record<string, string> {
    return Object.fromEntries(this.items);
  }
}

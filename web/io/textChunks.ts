/**
 * Lines of a large text, appended to a batch string that is set aside every few hundred lines, and joined
 * once at the end. Measured faster than one array of lines or of pieces for maps of 10,000 and more topics:
 * the batches stay small enough to be copied while they are fresh.
 */
export class TextChunks {
  private readonly chunks: string[] = [];
  private batch = '';
  private count = 0;

  constructor(private readonly separator: string) {}

  push(line: string): void {
    this.batch = this.count === 0 ? line : this.batch + this.separator + line;
    this.count += 1;
    if (this.count === 512) this.flush();
  }

  join(): string {
    this.flush();
    return this.chunks.join(this.separator);
  }

  private flush(): void {
    if (this.count === 0) return;
    this.chunks.push(this.batch);
    this.batch = '';
    this.count = 0;
  }
}

/**
 * Lines of a large text, joined a few hundred at a time: the pieces of a joined batch die young, so a map of
 * 100,000 topics does not carry every line's pieces into the old generation before the final join.
 */
export class TextChunks {
  private readonly chunks: string[] = [];
  private batch: string[] = [];

  constructor(private readonly separator: string) {}

  push(line: string): void {
    this.batch.push(line);
    if (this.batch.length === 512) this.flush();
  }

  join(): string {
    this.flush();
    return this.chunks.join(this.separator);
  }

  private flush(): void {
    if (this.batch.length === 0) return;
    this.chunks.push(this.batch.join(this.separator));
    this.batch = [];
  }
}

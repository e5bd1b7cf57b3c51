import type { RecordPictures } from '../../pictures/recordPictures';
import type { AutosaveCopyStore } from '../autosaveCopy';

/** The shell's copy kept in memory; its calls settle on the next microtask, as the bridge's do later. */
export class MemoryCopy implements AutosaveCopyStore {
  text: string | null;
  readonly calls: string[] = [];
  /** When set, writes reject with it and leave the text as it was. */
  failWith: Error | null = null;
  pictures?: RecordPictures;

  constructor(text: string | null = null) {
    this.text = text;
  }

  read(): Promise<string | null> {
    this.calls.push('read');
    return Promise.resolve(this.text);
  }

  write(text: string): Promise<void> {
    this.calls.push('write');
    if (this.failWith) return Promise.reject(this.failWith);
    this.text = text;
    return Promise.resolve();
  }

  clear(): Promise<void> {
    this.calls.push('clear');
    this.text = null;
    return Promise.resolve();
  }
}

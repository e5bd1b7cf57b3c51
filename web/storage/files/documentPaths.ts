// Where the page's documents live on disk, as far as this run has seen: the file each was opened from or
// last saved to. The dialogs only start in that folder; what may be read or written is the shell's to say.
import type { DocStore } from '../../model';

export interface DocumentPaths {
  /** The file of the active document, when it has one. */
  activePath(): string | undefined;
  activeId(): string;
  remember(docId: string, path: string): void;
}

export function documentPaths(store: DocStore): DocumentPaths {
  const paths = new Map<string, string>();
  return {
    activePath: () => paths.get(store.getState().activeDocId),
    activeId: () => store.getState().activeDocId,
    remember: (docId, path) => {
      paths.set(docId, path);
    },
  };
}

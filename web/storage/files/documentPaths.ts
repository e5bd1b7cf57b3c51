// Where the page's documents live on disk, as far as this run has seen: the file each was opened from or
// last saved to. The dialogs only start in that folder; what may be read or written is the shell's to say.
import type { DocStore } from '../../model';

export interface DocumentPaths {
  /** The file of the active document, when it has one. */
  activePath(): string | undefined;
  activeId(): string;
  remember(docId: string, path: string): void;
  /**
   * Gives `path` to the document read from it (its `text`) once the open flow shows it. The flow shows it in
   * the same task in which the file was read, and a file that does not parse shows nothing, so only a
   * document put in place before the next task, whose id the text holds, is taken for it.
   */
  rememberWhenShown(path: string, text: string): void;
}

export function documentPaths(store: DocStore): DocumentPaths {
  const paths = new Map<string, string>();
  return {
    activePath: () => paths.get(store.getState().activeDocId),
    activeId: () => store.getState().activeDocId,
    remember: (docId, path) => {
      paths.set(docId, path);
    },
    rememberWhenShown(path, text) {
      const stop = store.subscribe((state, before) => {
        if (state.doc === before.doc || !text.includes(JSON.stringify(state.activeDocId))) return;
        paths.set(state.activeDocId, path);
        done();
      });
      const timer = setTimeout(() => done(), 0);
      function done() {
        stop();
        clearTimeout(timer);
      }
    },
  };
}

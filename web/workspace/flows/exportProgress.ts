import { createStore, type StoreApi } from 'zustand/vanilla';
import type { HistoryWork } from '../../storage/snapshots/historyWork';
import type { ExportKind } from './flowDependencies';

/** What the sign tells is under way: an export, or a history dialog's restore or delete. */
export type WorkKind = ExportKind | HistoryWork;

/** The exports and the history's work under way, in the order they began. */
export interface ExportProgressState {
  running: readonly WorkKind[];
}

export type ExportProgress = StoreApi<ExportProgressState>;

export function createExportProgress(): ExportProgress {
  return createStore<ExportProgressState>()(() => ({ running: [] }));
}

/** The page's own: the flows mark their exports in it and the progress sign shows it. */
export const pageExportProgress = createExportProgress();

/** Marks an export under way until the returned function is called. */
export function beginExport(progress: ExportProgress, kind: WorkKind): () => void {
  progress.setState((s) => ({ running: [...s.running, kind] }));
  let ended = false;
  return () => {
    if (ended) return;
    ended = true;
    progress.setState((s) => {
      const at = s.running.lastIndexOf(kind);
      return { running: s.running.filter((_, i) => i !== at) };
    });
  };
}

/** How the sign names a kind. */
export const EXPORT_FORMAT_NAMES: Readonly<Record<ExportKind, string>> = {
  markdown: 'Markdown',
  opml: 'OPML',
  svg: 'SVG',
  png: 'PNG',
  pdf: 'PDF',
};

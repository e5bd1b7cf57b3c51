// The notice that a document has no crash copy (its record was refused and nothing larger takes it): shown
// beside the map, not in a modal, since the user may go on working and save when it suits.
import { createStore, type StoreApi } from 'zustand/vanilla';
import type { MapDocument } from '../../model/types';

export interface CrashCopyNoticeState {
  /** The title of the document named by the notice shown, or null when none is shown. */
  title: string | null;
}

export type CrashCopyNotice = StoreApi<CrashCopyNoticeState>;

export function createCrashCopyNotice(): CrashCopyNotice {
  return createStore<CrashCopyNoticeState>()(() => ({ title: null }));
}

/** The page's own, which the root draws. */
export const pageCrashCopyNotice = createCrashCopyNotice();

export function showNoCrashCopy(doc: MapDocument, notice: CrashCopyNotice = pageCrashCopyNotice): void {
  notice.setState({ title: typeof doc.title === 'string' ? doc.title : '' });
}

export function dismissCrashCopyNotice(notice: CrashCopyNotice = pageCrashCopyNotice): void {
  notice.setState({ title: null });
}

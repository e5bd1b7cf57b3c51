// At start-up, before the autosave watches the store: offer the record left by the last run.
import { t } from '../../i18n';
import type { MapDocument } from '../../model/types';
import { clearCopy, type AutosaveCopyStore } from './autosaveCopy';
import {
  clearAutosave,
  newerRecord,
  parseAutosaveRecord,
  readAutosave,
  type AutosaveRecord,
} from './autosaveRecord';
import { formatAge } from './formatAge';
import type { PageStorage } from '../local/pageStorage';

export function recoveryPrompt(record: AutosaveRecord, now: number = Date.now()): string {
  const title = typeof record.doc.title === 'string' && record.doc.title !== '' ? record.doc.title : null;
  const age = formatAge(record.savedAt, now);
  const shownTitle = title ?? t('autosave.recoverTitle');
  if (age === null) return t('autosave.recoverPromptUndated', { title: shownTitle });
  // The age goes in first, so a title that itself reads "{age}" stays as it is.
  return t('autosave.recoverPrompt', { age, title: shownTitle });
}

/** The record a start offers: the storage's or the copy's, the newer one when both are kept. */
export async function readStartRecord(
  storage: PageStorage,
  copy: AutosaveCopyStore | null,
): Promise<AutosaveRecord | null> {
  const stored = readAutosave(storage);
  if (!copy) return stored;
  const text = await copy.read().catch(() => null);
  const record = text === null ? null : parseAutosaveRecord(text);
  return newerRecord(stored, record && copy.pictures ? await copy.pictures.restore(record) : record);
}

export interface RecoveryOptions {
  storage: PageStorage;
  /** The record to offer, read before; absent means the storage's own. */
  record?: AutosaveRecord | null;
  copy?: AutosaveCopyStore | null;
  /** The platform's blocking confirmation: true for OK. */
  confirm(message: string): boolean;
  onRecover(doc: MapDocument): void;
  now?: () => number;
}

export type RecoveryAnswer = 'none' | 'recovered' | 'discarded';

/** OK keeps the record until the next write or a flow clears it; Cancel deletes it. */
export function offerRecovery({
  storage,
  record = readAutosave(storage),
  copy = null,
  confirm,
  onRecover,
  now = Date.now,
}: RecoveryOptions): RecoveryAnswer {
  if (!record) return 'none';
  if (confirm(recoveryPrompt(record, now()))) {
    onRecover(record.doc);
    return 'recovered';
  }
  clearAutosave(storage);
  clearCopy(copy);
  return 'discarded';
}

interface TabsState {
  tabs: readonly { id: string; dirty: boolean }[];
  activeDocId: string;
}

export interface TabsStore<S extends TabsState> {
  getState(): S;
  setState(partial: Pick<S, 'tabs'>): void;
}

/** A recovered document exists in no file yet: its tab is dirty, so closing it asks first. */
export function markActiveTabDirty<S extends TabsState>(store: TabsStore<S>): void {
  const { tabs, activeDocId } = store.getState();
  const at = tabs.findIndex((tab) => tab.id === activeDocId);
  if (at < 0 || tabs[at].dirty) return;
  store.setState({ tabs: tabs.with(at, { ...tabs[at], dirty: true }) } as Pick<S, 'tabs'>);
}

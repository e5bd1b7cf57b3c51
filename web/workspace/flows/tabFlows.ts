import { confirmReplacingTab } from './confirmUnsaved';
import type { FlowDependencies } from './flowDependencies';
import type { MapDocument } from '../../model/types';

/** The tab prompt: a dirty tab asks first, a clean one closes at once. */
export function closeTabWithPrompt(deps: FlowDependencies, id: string): void {
  if (!confirmReplacingTab(deps, id)) return;
  deps.store.getState().closeTab(id);
}

export function closeActiveTab(deps: FlowDependencies): void {
  closeTabWithPrompt(deps, deps.store.getState().activeDocId);
}

/** The sample menu replaces the active tab's document, so a dirty tab asks first. */
export function loadSampleIntoTab(deps: FlowDependencies): void {
  const state = deps.store.getState();
  if (confirmReplacingTab(deps, state.activeDocId)) state.loadSample();
}

export function loadStressIntoTab(deps: FlowDependencies, count: number): void {
  const state = deps.store.getState();
  if (confirmReplacingTab(deps, state.activeDocId)) state.loadStress(count);
}

/** `onRestore` of the history snapshots dialog, which has already stored its "pre-restore" copy. */
export function restoreSnapshot(deps: FlowDependencies, doc: MapDocument): void {
  deps.store.getState().loadDoc(doc);
  deps.autosave.clear();
}

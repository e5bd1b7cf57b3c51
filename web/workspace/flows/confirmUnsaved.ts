import type { FlowDependencies } from './flowDependencies';

/** Unsaved work is never replaced without asking: true when the tab is clean, missing, or the user agreed. */
export function confirmReplacingTab(deps: FlowDependencies, id: string): boolean {
  const tab = deps.store.getState().tabs.find((candidate) => candidate.id === id);
  return !tab?.dirty || deps.confirm(deps.t('tab.closeConfirm'));
}

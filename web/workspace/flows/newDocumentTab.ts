import type { FlowDependencies } from './flowDependencies';

export function newDocumentTab(deps: FlowDependencies): void {
  deps.store.getState().newDoc();
  deps.autosave.clear();
}

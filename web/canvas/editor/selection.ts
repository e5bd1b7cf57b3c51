import type { DocState } from '../../model';

/** The primary topic (the last selected) when it is still in the document, else null. */
export function primaryTopicOf(state: Pick<DocState, 'doc' | 'selectedId'>): string | null {
  const id = state.selectedId();
  return id !== null && Object.hasOwn(state.doc.nodes, id) ? id : null;
}

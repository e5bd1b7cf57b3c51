import type { LinkRequest } from '../../canvas/editor/uiStore';
import type { FlowDependencies } from './flowDependencies';
import { linkEditorPosition, textWithLink } from './linkInsertion';

export type { LinkRequest };

/** Ctrl+K in a topic's editor: the selected text and where the link editor opens. */
export function requestLink(nodeId: string): LinkRequest {
  const selection = window.getSelection();
  const range = selection && selection.rangeCount > 0 ? selection.getRangeAt(0) : null;
  const nodeEl = [...document.querySelectorAll<HTMLElement>('.qv-node[data-node-id]')].find(
    (el) => el.dataset.nodeId === nodeId,
  );
  return {
    nodeId,
    selectedText: range ? range.toString() : '',
    pos: linkEditorPosition(
      range ? range.getBoundingClientRect() : null,
      nodeEl ? nodeEl.getBoundingClientRect() : null,
      window.innerWidth,
    ),
  };
}

/** The link editor's commit: the topic's text as it is now, with the link put in. */
export function insertLink(deps: FlowDependencies, request: LinkRequest, text: string, url: string): void {
  const state = deps.store.getState();
  const current = Object.hasOwn(state.doc.nodes, request.nodeId) ? state.doc.nodes[request.nodeId].text : '';
  state.rename(request.nodeId, textWithLink(current, request.selectedText, text, url));
}
